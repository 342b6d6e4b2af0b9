import pathlib

import pytest

STACK = r"HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters"


@pytest.fixture
def calls(core, monkeypatch):
    """Records the arguments of a function of `core`, which still does its work."""

    def record(name):
        function, seen = getattr(core, name), []
        monkeypatch.setattr(core, name, lambda *arguments: seen.append(arguments) or function(*arguments))
        return seen

    return record


@pytest.mark.parametrize(
    "profile, ticks, key",
    [
        ("recommended", 5, "-PROFILE_RECOMMENDED-"),
        ("low_latency", 0, "-PROFILE_LOW_LATENCY-"),
        ("stability", 4, "-PROFILE_STABILITY-"),
        ("kb_delay", 10, "-PROFILE_KB_DELAY-"),
    ],
)
def test_a_profile_is_applied_recorded_and_then_reported(api, core, pc, stored, guid, profile, ticks, key):
    core._save_user_settings({"-SLIDER_DELAY-": 7})
    data = api("/api/profiles/apply", guid=guid, profile=profile)
    assert data["errors"] == []
    assert "ipconfig /flushdns" in data["use_settings_log"]
    assert data["status"] == core.update_status("", guid)
    assert pc.registry()[STACK]["TcpDelAckTicks"] == ticks
    assert stored() == {"-SLIDER_DELAY-": 7, "active_profile": key}


def test_a_profile_is_recorded_whatever_its_applier_reports(api, server, monkeypatch, stored, guid):
    for result, errors in (["one", "two"], ["one", "two"]), ((True, "done"), []):
        monkeypatch.setattr(server, "apply_profile_stability_v2", lambda _: result)
        assert api("/api/profiles/apply", guid=guid, profile="stability")["errors"] == errors
        assert stored() == {"active_profile": "-PROFILE_STABILITY-"}


def test_bad_input_changes_nothing(client, refusal, pc, stored, guid):
    assert refusal("/api/profiles/apply", guid=guid) == (400, "Unknown profile: ")
    assert refusal("/api/profiles/apply", guid=guid, profile="Stability") == (400, "Unknown profile: Stability")
    assert refusal("/api/settings/apply-sliders", guid=guid, delay=-10)[0] == 500
    assert refusal("/api/settings/apply-sliders", guid=guid, delay=2e8)[0] == 500
    assert refusal("/api/customize", guid=guid, goal=[1])[0] == 500
    for path, members in [
        ("/api/profiles/apply", {"guid": guid, "profile": []}),
        ("/api/settings/apply-sliders", {"delay": None}),
        ("/api/customize", {"loss_pct": "much"}),
    ]:
        answer = client.post(path, json=members)
        assert (answer.status_code, answer.is_json) == (500, False)
    assert pc.changes() == [] and pc.commands() == [] and stored() is None


ROUTES = ["/api/profiles/apply", "/api/settings/apply-sliders", "/api/customize", "/api/settings/reset",
          "/api/use-settings"]


@pytest.mark.parametrize("path", ROUTES)
def test_a_guid_or_a_name_that_is_no_text_is_refused_before_any_work(api, refusal, core, pc, guid, path):
    api("/api/profiles/apply", guid=guid, profile="low_latency")
    settings = pathlib.Path(core.SETTINGS_FILE)
    before = pc.registry(), len(pc.commands()), settings.stat()
    for member, wrong in [
        ("guid", 5), ("guid", [guid]), ("guid", {"guid": guid}), ("guid", True),
        ("interface_name", ["Ethernet"]), ("interface_name", {"name": "Ethernet"}), ("interface_name", 1),
        ("interface_name", True),
    ]:
        members = {"guid": guid, "profile": "recommended", member: wrong}
        assert refusal(path, **members) == (400, f"Invalid {member}: it must be a string"), (member, wrong)
    assert (pc.registry(), len(pc.commands()), settings.stat()) == before

    data = api("/api/settings/reset", guid=guid)
    assert data["errors"] == [] and "TcpDelAckTicks" not in pc.registry()[STACK]
    assert core._load_user_settings()["active_profile"] == ""


def test_a_name_that_counts_as_false_is_the_empty_name(api, stored, calls, guid):
    refreshed, reported = calls("use_settings_now"), calls("update_status")
    for empty in None, "", 0, False, [], {}:
        api("/api/use-settings", guid=guid, interface_name=empty)
    assert api("/api/profiles/apply", guid=guid, profile="stability", interface_name=None)["errors"] == []
    assert [name for _, name, _, _ in refreshed] == [""] * 7 and reported == [("", guid)]
    assert stored() == {"active_profile": "-PROFILE_STABILITY-"}


@pytest.mark.parametrize("path, members", [
    ("/api/profiles/apply", {"profile": "low_latency"}),
    ("/api/settings/apply-sliders", {"delay": 0}),
    ("/api/customize", {"goal": "kb_delay"}),
])
def test_a_tuning_whose_record_cannot_be_saved_says_so(api, core, pc, tmp_path, guid, path, members):
    (tmp_path / "file").write_text("")
    core.SETTINGS_FILE = str(tmp_path / "file" / "user_settings.json")
    pc.answer("ecncapability", 1, stderr="No.")
    data = api(path, guid=guid, **members)
    assert data["errors"][-1] == "The settings could not be saved, so a reset will not undo this change."
    assert len(data["errors"]) == 2 and "ECN" in data["errors"][0]
    assert pc.changes() and data["status"] == core.update_status("", guid)


def test_the_sliders_are_stored_as_reals(api, pc, stored, calls, guid):
    applied = calls("apply_slider_settings")
    pc.answer("rss=", 1)
    assert len(api("/api/settings/apply-sliders", guid=guid, delay="70")["errors"]) == 1
    assert applied == [(guid, 70, 50)]
    assert repr(stored()) == "{'-SLIDER_DELAY-': 70.0, '-SLIDER_HITREG-': 50.0, 'active_profile': 'custom'}"


def test_a_custom_plan_is_listed_and_run(api, core, pc, stored, calls, guid):
    planned = calls("generate_dynamic_profile")
    api("/api/customize", guid=guid)
    data = api("/api/customize", guid=guid, ping_ms=200, jitter_ms=True, loss_pct="2.5", goal="kb_delay")
    assert planned == [(guid, 80, 5, 0, "balanced"), (guid, 200, 1, 2.5, "kb_delay")]
    assert data["plan"] == [description for _, _, description in core.generate_dynamic_profile(*planned[1])]
    assert data["errors"] == []
    assert pc.registry()[STACK]["TcpDelAckTicks"] == 16
    assert stored() == {"active_profile": "custom"}


def test_an_unknown_goal_is_planned_as_balanced(api, guid):
    balanced = api("/api/customize", guid=guid, goal="balanced")["plan"]
    for goal in "turbo", "Balanced", "", None, 5:
        assert api("/api/customize", guid=guid, goal=goal)["plan"] == balanced, goal
    assert api("/api/customize", guid=guid, goal="low_latency")["plan"] != balanced


def test_a_slider_has_no_upper_end_of_its_own(api, guid):
    assert api("/api/settings/apply-sliders", guid=guid, delay=500, hitreg=500)["errors"] == []
def test_the_bare_refresh_stores_nothing(api, stored, calls, guid):
    refreshed = calls("use_settings_now")
    assert "[強制斷線]" not in api("/api/use-settings", guid=guid)["log"]
    assert "[強制斷線]" in api("/api/use-settings", guid=guid, interface_name="LAN", auto_kick="yes")["log"]
    assert refreshed == [(guid, "", False, 1), (guid, "LAN", "yes", 1)]
    assert stored() is None


@pytest.mark.parametrize(
    "path, failure",
    [
        ("/api/profiles/apply", "Failed to apply profile."),
        ("/api/settings/apply-sliders", "Failed to apply slider settings."),
        ("/api/customize", "Failed to apply custom settings."),
        ("/api/settings/reset", "Failed to reset settings."),
    ],
)
def test_an_error_is_logged_and_not_answered(refusal, core, monkeypatch, capsys, broken, guid, path, failure):
    monkeypatch.setattr(core, "update_status", broken)
    assert refusal(path, guid=guid, profile="stability") == (500, failure + " Check logs for details.")
    trace = capsys.readouterr().err
    assert "Traceback" in trace and "RuntimeError: out of order" in trace
