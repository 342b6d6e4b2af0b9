"""Arguments and results."""

import collections
import fractions
import inspect
import json
import math
import pathlib

import pytest

TCPIP = r"HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters"


@pytest.mark.parametrize("function, argument, value_name, stored", [
    ("set_sack", "no", "SackOpts", 1),
    ("set_sack", [], "SackOpts", 0),
    ("set_sack", None, "SackOpts", 0),
    ("set_initial_congestion_window", 10.9, "InitialCongestionWindow", 10),
    ("set_initial_congestion_window", fractions.Fraction(7, 2), "InitialCongestionWindow", 3),
    ("set_initial_congestion_window", 10**40, "InitialCongestionWindow", 64),
    # Python gives no digits of these, which are as out of range as any other.
    pytest.param("set_initial_congestion_window", 10**5000, "InitialCongestionWindow", 64, id="iw-beyond-digits"),
    pytest.param("set_initial_congestion_window", -10**5000, "InitialCongestionWindow", 2, id="iw-below-digits"),
    pytest.param("set_initial_rto", 10**5000, "InitialRto", 5000, id="rto-beyond-digits"),
    pytest.param("set_initial_rto", fractions.Fraction(10**5000), "InitialRto", 5000, id="rto-fraction-beyond-digits"),
    pytest.param("set_initial_rto", type("Big", (int,), {})(10**5000), "InitialRto", 5000, id="rto-subclass-beyond"),
    ("set_tcp_max_dup_acks", " 3 ", "TcpMaxDupAcks", 3),
    ("set_tcp_max_dup_acks", True, "TcpMaxDupAcks", 1),
])
def test_what_an_argument_writes(core, pc, function, argument, value_name, stored):
    result = getattr(core, function)(argument)
    assert type(result) is tuple and result[0] is True
    assert pc.registry()[TCPIP][value_name] == stored


def test_a_message_repeats_the_argument_as_it_was_passed(core):
    assert core.set_tcp_timewait_delay(30.5) == (True, "TCP TimeWait Delay 已設定為 30.5 秒。")
    for dscp in ["EF", "", None]:
        assert core.set_qos_dscp("game", dscp, True) == (True, f"'game.exe' 的 QoS DSCP 值已設定為 {dscp}。")
    assert " 1ms" in core.set_timer_resolution(True, 1)[1]
    core.set_timer_resolution(False)
    assert core.set_timer_resolution(True, 10**30)[1] == (
        "系統計時器解析度已設定為 1000000000000000000000000000000ms，並提升進程/執行緒優先級。")
    success, message = core.set_qos_dscp("game", 10**5000, True)
    assert success is False and "(4300 digits) for integer string conversion" in message


@pytest.mark.parametrize("argument, reason", [("many", "'many'"), (None, "NoneType"), (math.nan, "NaN")])
def test_an_untyped_number_fails_inside_the_setter(core, argument, reason):
    success, message = core.set_tcp_max_dup_acks(argument)
    assert success is False and message.startswith("設定 TCP Max Dup ACKs 失敗：") and reason in message


def test_a_wrong_argument_is_reported_by_functions_that_never_raise(core, pc, capsys):
    pc.set_value(TCPIP, "7", 1)
    success, message = core.delete_tcpip_parameter(7)
    assert success is False and message.startswith("還原 7 失敗：") and "7" in pc.registry()[TCPIP]
    assert core.delete_tcpip_parameter("7") == (True, "7 已成功還原 (刪除)。")
    assert core.set_timer_resolution(True, 2**64)[0] is True and "NtSetTimerResolution failed" in capsys.readouterr().out
    assert core.set_timer_resolution(False, None)[0] is True and core.TIMER_RESOLUTION_ENABLED is False
    assert core.install_application(None) is False


def test_a_setter_refuses_an_argument_before_it_changes_anything(core, pc, guid, capsys):
    pc.answer("-Name javaw ", 0, "C:\\Game\\javaw.exe")
    hint = "\n請以管理員身份執行程式\n錯誤: "
    assert core.set_tcp_parameters(guid, 1, 2**32, True) == (
        False, "修改註冊表失敗：" + hint + "4294967296 is outside the range of a REG_DWORD")
    assert core.set_qos_dscp("javaw.exe", "a\0b", True) == (False, "設定 QoS 失敗：" + hint + "embedded null character")
    assert core.kick_minecraft_sessions(5000000, "Ethernet") == (False, "強制斷線失敗：the wait is too long")
    success, message = core.set_timer_resolution(True, 10**5000)
    assert success is False and "(4300 digits)" in message and core.TIMER_RESOLUTION_ENABLED is False
    with pytest.raises(OverflowError):
        core.apply_slider_settings(guid, 2e8, 50)
    assert pc.changes() == [] and pc.commands() == [] and capsys.readouterr().out == ""


class Spelt:
    """Reads as the text that it is given, and is none."""

    def __init__(self, text):
        self.text = text

    def __str__(self):
        return self.text


@pytest.mark.parametrize("function, args", [
    ("set_tcp_parameters", [1, 1, True]),
    ("set_nagle_per_interface", [True]),
    ("set_tcp_as_udp_simulation", [True]),
    ("set_adapter_properties", [True, True, True, True]),
    ("set_nic_flow_control", [True]),
    ("set_nic_advanced_aggressive", [True]),
    ("set_adapter_rss", [True]),
    ("set_adapter_eee_green", []),
    ("set_interrupt_moderation", [True]),
    ("set_kbmax_hitfast_profile", ["javaw.exe", True]),
    ("set_balanced_kb_fast_hit_profile", ["javaw.exe", True]),
    ("set_extreme_delay_profile", ["javaw.exe", True]),
    ("set_extreme_low_latency_profile", ["javaw.exe", True]),
])
def test_a_guid_that_is_no_text_is_refused_and_touches_nothing(core, pc, guid, function, args):
    before = pc.registry()
    for given in [None, Spelt(guid)]:
        success, message = getattr(core, function)(given, *args)
        assert success is False and message.endswith("not a valid interface GUID")
    assert pc.registry() == before and pc.commands() == []


def test_a_guid_that_is_taken_in_its_text_form_may_be_anything(core, pc, guid):
    assert core.set_tcp_delayed_ack(None, 5) == (True, "TCP 延遲確認 (TcpDelAckTicks) 已設定為 5。")
    assert core.set_netbios(Spelt(guid), False)[0] is True
    assert pc.registry()[rf"HKLM\SYSTEM\CurrentControlSet\Services\NetBT\Parameters\Interfaces\Tcpip_{guid}"] == {
        "NetbiosOptions": 2}
    assert core.set_interrupt_affinity(None, None)[0] is True
    assert core.check_extreme_low_latency_profile(None) is False


def test_a_path_is_not_cut_short_at_a_nul(core, tmp_path):
    core.SETTINGS_FILE = f"{tmp_path}/other\0.json"
    assert core._save_user_settings({}) is False and not (tmp_path / "other").exists()
    assert core._update_user_settings({}) is False and not (tmp_path / "other").exists()
    assert core._clean_install_dir_preserving_configs(f"{tmp_path}\0") is False


@pytest.mark.parametrize("function, args, keywords, named", [
    ("set_initial_congestion_window", ["10"], {}, "'iw_value'.*int.*str"),
    ("set_dynamic_port_range_ipv4", [True], {"num": None}, "'num'"),
    ("set_congestion_provider", [None], {}, "'provider'"),
    ("apply_slider_settings", ["{}", "50", 50], {}, "'delay_value'"),
    ("t", [None, "app.title"], {}, "'lang'"),
    ("_save_user_settings", [collections.OrderedDict()], {}, "'settings'"),
    ("set_sack", [], {}, "missing.*'enable'"),
    ("set_sack", [True, True], {}, "at most 1"),
    ("set_sack", [True], {"enable": True}, "multiple.*'enable'"),
    ("set_sack", [], {"disable": True}, "unexpected.*'disable'"),
    ("_resource_path", [], {"parts": "a"}, "keyword"),
])
def test_a_wrong_call_is_a_type_error_and_changes_nothing(core, pc, function, args, keywords, named):
    before = pc.registry()
    with pytest.raises(TypeError, match=named):
        getattr(core, function)(*args, **keywords)
    assert pc.registry() == before and pc.commands() == []


class Truthless:
    """Has no truth, for the reason given."""

    def __init__(self, error):
        self.error = error

    def __bool__(self):
        raise self.error


@pytest.mark.parametrize("args, reason", [
    ((5, None), "Argument 'guid' has incorrect type (expected str, got int)"),
    ((["{G}"], ""), "Argument 'guid' has incorrect type (expected str, got list)"),
    (("{G}", None), "Argument 'display_name' has incorrect type (expected str, got NoneType)"),
    (("{G}", ["LAN"]), "Argument 'display_name' has incorrect type (expected str, got list)"),
    (("{G}", "LAN", Truthless(ValueError("ambiguous"))), "Argument 'auto_kick': ambiguous"),
    (("{G}", "LAN", True, "5"), "Argument 'kick_seconds' has incorrect type (expected int, got str)"),
    (("{G}", "LAN", False, None), "Argument 'kick_seconds' has incorrect type (expected int, got NoneType)"),
    (("{G}", "LAN", True, math.inf), "Argument 'kick_seconds': cannot convert float infinity to integer"),
    (("{G}", "LAN", True, math.nan), "Argument 'kick_seconds': cannot convert float NaN to integer"),
    (("{G}", "LAN", True, 2**63), "Argument 'kick_seconds': the integer is too large"),
    pytest.param(("{G}", "LAN", True, -10**5000), "Argument 'kick_seconds': the integer is too large", id="beyond-digits"),
])
def test_the_refresh_answers_an_argument_that_it_cannot_take_before_its_first_step(core, pc, args, reason):
    assert core.use_settings_now(*args) == (False, "使用設定失敗：" + reason)
    assert pc.commands() == [] and pc.changes() == []


def test_the_refresh_still_passes_an_interrupt_and_the_report_takes_any_name(core, pc, guid):
    with pytest.raises(KeyboardInterrupt):
        core.use_settings_now(guid, "", Truthless(KeyboardInterrupt()))
    assert pc.commands() == []
    assert str(inspect.signature(core.use_settings_now)) == "(guid, display_name, auto_kick=False, kick_seconds=5)"
    report = core.update_status("", guid)
    assert core.update_status(["LAN"], guid) == core.update_status(None, guid) == report
    # An integer beyond the digits that Python writes out has no text form, and the report needs none.
    assert core.update_status(10**5000, guid) == report
    # A GUID without one is reported in the report's place, never raised.
    assert core.update_status("", 10**5000).startswith("讀取狀態時發生致命錯誤：\nArgument 'guid': Exceeds the limit")


def test_keywords_and_defaults(core, pc):
    core.set_tcp_retransmission_aggressiveness(max_connect_retx=7)
    stored = pc.registry()[TCPIP]
    assert (stored["TcpMaxDataRetransmissions"], stored["TcpMaxConnectRetransmissions"]) == (3, 7)


# Every function of the module that has a default, as `inspect` reads it. A call takes what the signature shows.
SIGNATURES_WITH_DEFAULTS = {
    "t": "(lang, key, fallback='')",
    "_run_command": "(words, timeout=None)",
    "set_tcp_retransmission_aggressiveness": "(max_data_retx=3, max_connect_retx=3)",
    "set_llmnr": "(disable=True)",
    "set_ndu_disabled": "(disable=True)",
    "set_pacing_profile": "(mode='off')",
    "set_dynamic_port_range_ipv4": "(enable, start=1024, num=64511)",
    "get_interface_alias_by_guid": "(guid, fallback_name='')",
    "set_adapter_properties": "(guid, lso_disable, moderation_disable, tcp_checksum_disable, udp_checksum_disable, "
                              "rx_buffers=512, tx_buffers=512)",
    "set_adapter_eee_green": "(guid, disable=True)",
    "set_adapter_power_latency": "(interface_alias, disable=True)",
    "set_adapter_rss_rsc_ps": "(interface_alias, rss_enable=True, rsc_enable=False)",
    "check_extreme_delay_profile": "(guid, app_name='javaw.exe')",
    "check_extreme_low_latency_profile": "(guid, app_name='javaw.exe')",
    "kick_minecraft_sessions": "(seconds=2, interface_alias='', aggressive=True)",
    "set_timer_resolution": "(enable, resolution_ms=0.5)",
    "boost_process_priority_if_running": "(process_name='javaw.exe', priority='high')",
    "use_settings_now": "(guid, display_name, auto_kick=False, kick_seconds=5)",
    "_measure_ping": "(host='mc.hypixel.net', count=5, timeout_ms=5000)",
    "measure_game_latency": "(host='mc.hypixel.net', count=5, timeout=5.0)",
    "_measure_download_speed": "(url='https://speed.cloudflare.com/__down?bytes=10000000', timeout=15)",
    "measure_network_profile": "(host, count=10)",
    "update_hotkey_listener": "(window=None)",
    "create_shortcut": "(target_path, shortcut_path, description, app_user_model_id=None)",
    "register_app_for_uninstallation_and_shell_integration":
        "(install_path, target_exe_path, app_friendly_name='Kestrova Zuredader')",
    "_try_kill_existing_app": "(process_base_name='KestrovaOptimizer')",
    "_clean_install_dir_preserving_configs": "(install_path, preserve_exts=['.txt', '.json'])",
    "listener_lock.acquire": "(blocking=True, timeout=-1)",
}


def test_every_default_is_pinned(core):
    functions = {name: value for name, value in vars(core).items() if inspect.isbuiltin(value)}
    functions["listener_lock.acquire"] = core.listener_lock.acquire
    signatures = {name: str(inspect.signature(function)) for name, function in functions.items()}
    assert {name: shown for name, shown in signatures.items() if "=" in shown} == SIGNATURES_WITH_DEFAULTS


def test_results_keep_their_kinds(core):
    assert repr(core.is_admin()) == "1"
    assert core.read_ipv4_dynamic_port_range() == {"tcp": (49152, 16384), "udp": (49152, 16384)}
    assert core.read_netsh_global_status()["rss"] is True
    assert core.get_special_folder_path(0x7FFF) is None
    assert list(core._get_default_settings().items())[-2:] == [("-SLIDER_HITREG-", 50), ("hotkeys", {})]


def test_a_lone_surrogate_comes_back_unchanged(core):
    assert core.t("en-US", "a\ud800\0b") == "a\ud800\0b"


def test_an_error_of_the_engine_is_a_python_error(core, guid):
    with pytest.raises(ValueError):
        core.apply_slider_settings(guid, -1, 50)
    with pytest.raises(OverflowError):
        core.generate_dynamic_profile(guid, 80, 5, math.inf, "balanced")


def test_a_driver_key_is_written_until_it_is_closed(core, pc, guid):
    assert core.find_adapter_class_subkey("{unknown}") is None
    key = core.find_adapter_class_subkey(guid)
    key.set("*Own", "1")
    key.close()
    assert [values["NetCfgInstanceId"] for values in pc.registry().values() if "*Own" in values] == [guid]
    with pytest.raises(ValueError):
        key.set("*Own", "2")


def test_settings_come_back_as_they_were_saved(core):
    settings = {"z": [1, 1.0, True, None, -2**63, 2**64 - 1], "鍵": {"b": "", "a": {}}}
    assert core._save_user_settings({**settings, 7: (1,)}) is True
    assert core._update_user_settings({"鍵": {}, "new": 1}) is True
    assert repr(core._load_user_settings()) == repr({**settings, "鍵": {}, "7": [1], "new": 1})


@pytest.mark.parametrize("count", [3, 40])
def test_a_name_given_twice_loads_as_python_reads_it(core, tmp_path, count):
    """Its first place, its last value, in a small object and in one whose names are hashed."""
    text = "{" + ", ".join(f'"k{i}": {i}' for i in range(count)) + ', "k1": "again", "k0": {"a": 1, "a": 2}}'
    (tmp_path / "KestrovaOptimizer").mkdir()
    (tmp_path / "KestrovaOptimizer" / "user_settings.json").write_text(text)
    loaded = core._load_user_settings()
    assert list(loaded.items()) == list(json.loads(text).items())
    assert list(loaded)[:2] == ["k0", "k1"] and loaded["k0"] == {"a": 2}


def test_keys_of_one_text_are_written_as_python_writes_them(core, tmp_path):
    settings = {1: "number", "1": "text", **{f"k{i}": i for i in range(10)}, None: 0, "null": 1}
    assert core._save_user_settings(settings) is True
    stored = (tmp_path / "KestrovaOptimizer" / "user_settings.json").read_bytes().decode()
    assert stored == json.dumps(settings, indent=2, ensure_ascii=False).replace("\n", "\r\n")
    assert core._load_user_settings() == json.loads(stored)


def endless_list():
    endless = []
    endless.append(endless)
    return endless


@pytest.mark.parametrize("value", [{1}, {(1,): 2}, math.inf, 2**64, -2**63 - 1, "\ud800", endless_list()], ids=ascii)
def test_what_has_no_json_form_is_a_failed_save(core, capsys, value):
    core._save_user_settings({"kept": 1})
    assert core._save_user_settings({"key": value}) is False
    assert core._update_user_settings({"key": value}) is False
    assert capsys.readouterr().out.count("保存設定失敗: ") == 2
    assert core._load_user_settings() == {"kept": 1}


@pytest.mark.parametrize("below, lines", [
    ("", ["已創建設定目錄: {folder}", "保存設定失敗: JSON has no values of the type set"]),
    ("file", ["創建設定目錄失敗: filesystem error: cannot create directories: Not a directory [{folder}]"]),
], ids=["missing", "below a file"])
def test_a_save_with_no_json_form_makes_the_folder_first(core, tmp_path, capsys, below, lines):
    (tmp_path / "file").write_text("")
    folder = tmp_path / below / "settings"
    core.SETTINGS_DIR, core.SETTINGS_FILE = str(folder), str(folder / "user_settings.json")
    capsys.readouterr()
    assert core._save_user_settings({"key": {1}}) is False
    assert capsys.readouterr().out.splitlines() == [line.format(folder=folder) for line in lines]
    assert folder.is_dir() == (not below) and not (folder / "user_settings.json").exists()


def test_a_launchers_load_and_save_are_called_where_the_settings_folder_is_a_file(core, tmp_path, monkeypatch, capsys):
    folder = tmp_path / "file"
    folder.write_text("")
    core.SETTINGS_DIR, core.SETTINGS_FILE = str(folder), str(folder / "user_settings.json")
    calls = []
    with monkeypatch.context() as replaced:
        replaced.setattr(core, "_load_user_settings", lambda: calls.append("load") or {"player": 1})
        replaced.setattr(core, "_save_user_settings", lambda settings: calls.append(("save", settings)) or True)
        assert core._update_user_settings({"mine": 2}) is True
    assert calls == ["load", ("save", {"player": 1, "mine": 2})]

    # The engine's own save fails, and says why.
    capsys.readouterr()
    assert core._update_user_settings({"mine": 2}) is False
    assert capsys.readouterr().out.splitlines() == [
        f"設定檔案不存在，將使用預設值: {folder / 'user_settings.json'}",
        f"保存設定失敗: the settings folder is not a folder: {folder}"]
    assert folder.read_text() == ""


def test_a_save_within_an_update_that_holds_the_turn_fails_at_once(core, monkeypatch, capsys):
    inner = []

    def load_that_saves():
        inner.append(core._save_user_settings({"inner": 1}))
        return {"player": 1}

    monkeypatch.setattr(core, "_load_user_settings", load_that_saves)
    assert core._update_user_settings({"mine": 2}) is True
    assert inner == [False]
    assert "保存設定失敗: the settings file was to be saved again within a save of it" in capsys.readouterr().out
    monkeypatch.undo()
    assert core._load_user_settings() == {"player": 1, "mine": 2}


def test_commands_for_the_backend(core, pc):
    pc.answer("ipconfig", 0, "superseded")
    pc.answer("ipconfig /all", 3, "預設閘道", b"\xff")
    status, out, err = core._run_command(["ipconfig", "/all"], timeout=5)
    assert (status, out, err) == (3, "預設閘道".encode("cp950"), b"\xff")
    assert core._decode_output(out) == "預設閘道"
    assert pc.commands() == [["ipconfig", "/all"]]
    assert core._powershell_literal("it's") == "'it''s'"

    for scripted, raised in [(None, FileNotFoundError), (TimeoutError, TimeoutError)]:
        pc.answer("ping", scripted)
        with pytest.raises(raised):
            core._run_command(["ping"], 1)


def test_the_simulated_registry_can_be_set_and_refused(core, pc):
    pc.set_value(TCPIP, "SackOpts", "text")
    pc.deny(r"HKLM\SYSTEM")
    assert core.set_sack(True)[0] is False and pc.registry()[TCPIP]["SackOpts"] == "text"
    pc.reset()
    assert core.set_sack(True)[0] is True


@pytest.mark.parametrize("refusals, outcome", [(3, ({"player": 1}, "loaded")), (40, ({}, "unreadable"))])
def test_a_refused_load_pauses_in_real_time(core, pc, refusals, outcome):
    # The simulated clock runs with real time here, so only real pauses between the tries spend the patience of half
    # a second: a file refused 40 times, 20 ms apart, is held for longer than that.
    core._save_user_settings({"player": 1})
    pc.hold_files(refusals)
    assert core._load_settings_with_outcome() == outcome


def test_an_update_rests_only_on_the_load_that_it_made(core, pc, monkeypatch):
    core._save_user_settings({"player": 1})
    # A load of the engine's that could not read the file holds back no later update that rests on another load.
    pc.hold_files(1_000_000)
    assert core._load_user_settings() == {}
    pc.hold_files(0)
    with monkeypatch.context() as replaced:
        replaced.setattr(core, "_load_user_settings", lambda: {"player": 1})
        assert core._update_user_settings({"mine": 2}) is True
    assert core._load_user_settings() == {"player": 1, "mine": 2}

    # What the load found is told with its settings; a load put in the engine's place tells nothing of it.
    assert core._load_settings_with_outcome() == ({"player": 1, "mine": 2}, "loaded")
    pc.hold_files(1_000_000)
    assert core._load_settings_with_outcome() == ({}, "unreadable")
    pc.hold_files(0)
    monkeypatch.setattr(core, "_load_user_settings", lambda: {"replaced": True})
    assert core._load_settings_with_outcome() == ({"replaced": True}, None)
