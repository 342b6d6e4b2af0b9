import pathlib

import pytest

RESET = "/api/settings/reset"
STACK = r"HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters"
MULTIMEDIA = r"HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Multimedia\SystemProfile"
DONE = (True, "All settings reset to system defaults")


@pytest.fixture
def tuned(core):
    core._save_user_settings({"active_profile": "-PROFILE_STABILITY-", "-SLIDER_DELAY-": 9})


@pytest.fixture
def restarts(pc):
    """The scripts that brought an adapter up."""
    return lambda: [words[-1] for words in pc.commands() if "Enable-NetAdapter " in words[-1]]


def test_the_reset_undoes_the_tunings(api, core, pc, stored, restarts, guid):
    api("/api/profiles/apply", guid=guid, profile="low_latency")
    api("/api/settings/apply-sliders", guid=guid, delay=10)
    before = len(pc.commands())

    data = api(RESET, guid=guid)
    assert data["errors"] == [] and data["status"] == core.update_status("", guid)
    assert repr(stored()) == "{'active_profile': '', '-SLIDER_DELAY-': 50, '-SLIDER_HITREG-': 50}"
    assert not core.TIMER_RESOLUTION_ENABLED

    registry = pc.registry()
    interface, stack = registry[rf"{STACK}\Interfaces\{guid}"], registry[STACK]
    assert (interface["TcpNoDelay"], interface["TCPNoNagle"], stack["TcpMaxDupAcks"]) == (0, 0, 2)
    assert "TcpAckFrequency" not in interface
    assert not stack.keys() & {"TcpDelAckTicks", "InitialRto", "DefaultTTL", "EnablePMTUDiscovery", "TcpWindowSize"}
    assert registry[MULTIMEDIA]["SystemResponsiveness"] == 20
    assert registry[MULTIMEDIA + r"\Tasks\Games"]["Clock Rate"] == 2500

    lines = iter(" ".join(words) for words in pc.commands()[before:])
    for fragment in "mtu=1500", "pacingprofile=internet", "'Normal'", ").Id", "/flushdns", "Disable-Net", "/flushdns":
        assert any(fragment in line for line in lines), fragment
    assert restarts() == [
        "Disable-NetAdapter -Name 'Ethernet' -Confirm:$false; Start-Sleep -Seconds 2; "
        "Enable-NetAdapter -Name 'Ethernet' -Confirm:$false"
    ]


def test_without_a_profile_the_route_only_refreshes(api, server, pc, stored, guid):
    before = pc.registry()
    assert server._do_full_reset() == (True, "No active profile — nothing to reset")
    assert pc.commands() == []
    assert "ipconfig /flushdns" in api(RESET, guid=guid)["use_settings_log"]
    assert pc.registry() == before and stored() is None


def test_failed_steps_are_reported_and_can_be_tried_again(api, server, pc, stored, tuned, guid):
    pc.answer("ecncapability", 1, stderr="No.")
    line = "Reset ECN: 設定 ECN 失敗。\n指令錯誤: No."
    assert api(RESET, guid=guid)["errors"] == [line]
    assert stored() == {"active_profile": "custom", "-SLIDER_DELAY-": 50, "-SLIDER_HITREG-": 50}
    assert server._do_full_reset() == (False, "Reset failed: " + line)

    pc.reset()
    assert server._do_full_reset() == DONE
    assert stored()["active_profile"] == ""


def test_a_reset_whose_record_cannot_be_saved_says_so_and_runs_again(api, server, core, monkeypatch, stored, tuned,
                                                                      guid):
    before = stored()
    unsaved = "The settings could not be saved, so they still record the profile from before this reset."
    with monkeypatch.context() as refusing:
        # As a save does whose file another program holds open.
        refusing.setattr(core, "_save_user_settings", lambda _: False)
        assert api(RESET, guid=guid)["errors"] == [unsaved]
        assert server._do_full_reset() == (False, "Reset failed: " + unsaved)
    assert stored() == before
    assert api(RESET, guid=guid)["errors"] == [] and stored()["active_profile"] == ""


@pytest.mark.parametrize(
    "saved, requested, alias",
    [
        ("Intel(R) Wi-Fi 6 AX201 160MHz", "{6B2F1C40-8D3A-4E57-9A10-3C5D7E9F1A2B}", "Wi-Fi"),
        ("Unplugged", "{a41e7d92-05bc-4f68-b3d7-92e8c6f04d15}", "Wi-Fi"),
        (["no name"], "{00000000-0000-0000-0000-000000000000}", "Ethernet"),
    ],
)
def test_the_saved_adapter_wins_then_the_requested_then_the_first(api, core, restarts, tuned, saved, requested, alias):
    core._update_user_settings({"-INTERFACE-": saved})
    assert api(RESET, guid=requested)["errors"] == []
    (script,) = restarts()
    assert script.count(f"-Name '{alias}'") == 2


def test_a_reset_that_cannot_start_changes_nothing(refusal, core, pc, monkeypatch, broken, stored, tuned, guid):
    before = stored()
    monkeypatch.delattr(core, "set_pacing_profile")
    status, message = refusal(RESET, guid=guid)
    assert status == 500 and message.startswith("Reset failed: ") and "set_pacing_profile" in message

    monkeypatch.setattr(core, "find_network_interfaces", dict)
    assert refusal(RESET, guid=guid) == (500, "No network interface GUID available")
    monkeypatch.setattr(core, "find_network_interfaces", broken)
    assert refusal(RESET, guid=guid) == (500, "No network interface found for reset")
    assert pc.commands() == [] and stored() == before


def test_the_work_around_the_steps_may_fail(server, core, pc, monkeypatch, broken, tuned):
    monkeypatch.delattr("enhancements.set_interface_mtu")
    monkeypatch.setattr(core, "boost_process_priority_if_running", broken)
    monkeypatch.setattr(core, "set_process_affinity", broken)
    pc.answer("powershell", None)
    assert server._do_full_reset() == DONE


def test_a_restart_that_is_cut_off_enables_the_adapter_again(server, pc, restarts, tuned):
    pc.answer("Get-NetAdapter ", 0, "Bob's ’LAN’")
    pc.answer("Disable-NetAdapter ", TimeoutError)
    assert server._do_full_reset() == DONE
    assert restarts()[1:] == ["Enable-NetAdapter -Name 'Bob''s ’’LAN’’' -Confirm:$false"]


def test_a_setting_saved_during_the_reset_is_kept(server, core, monkeypatch, stored, tuned):
    monkeypatch.setattr(core, "set_process_affinity", lambda *_: core._update_user_settings({"APP_LANG": "en-US"}))
    assert server._do_full_reset() == DONE
    assert stored()["APP_LANG"] == "en-US"


def test_only_the_routes_own_refresh_kicks(api, core, monkeypatch, tuned, guid):
    refreshes = []
    monkeypatch.setattr(core, "use_settings_now", lambda *arguments: (refreshes.append(arguments), "log"))
    api(RESET, guid=guid, interface_name="LAN", auto_kick=True)
    assert refreshes == [(guid, "Intel(R) Ethernet Connection I219-V", False, 1), (guid, "LAN", True, 1)]


def hold_the_file(pc, core):
    pc.hold_files(1_000_000)
    return lambda: pc.hold_files(0)


def put_a_byte_order_mark_before_it(pc, core):
    file = pathlib.Path(core.SETTINGS_FILE)
    whole = file.read_bytes()
    file.write_bytes(b"\xef\xbb\xbf" + whole)
    return lambda: file.write_bytes(whole)


# Whether a profile was tuned is unknown when the record cannot be read, or reads as empty since it does not load.
@pytest.mark.parametrize("spoil, cause", [(hold_the_file, "read"), (put_a_byte_order_mark_before_it, "loaded")],
                         ids=["held", "unloadable"])
def test_a_reset_whose_record_cannot_be_read_or_loaded_fails_before_any_work(api, refusal, server, core, pc, stored,
                                                                               tuned, guid, spoil, cause):
    failure = f"Reset failed: the settings file could not be {cause}, so nothing was reset"
    before, changes_before = pathlib.Path(core.SETTINGS_FILE).read_bytes(), pc.changes()
    mend = spoil(pc, core)
    spoiled = pathlib.Path(core.SETTINGS_FILE).read_bytes()
    assert refusal(RESET, guid=guid, auto_kick=True) == (500, failure)
    assert server._do_full_reset() == (False, failure)
    assert pc.commands() == [] and pc.changes() == changes_before
    assert pathlib.Path(core.SETTINGS_FILE).read_bytes() == spoiled
    mend()
    assert pathlib.Path(core.SETTINGS_FILE).read_bytes() == before
    assert api(RESET, guid=guid)["errors"] == [] and stored()["active_profile"] == ""
