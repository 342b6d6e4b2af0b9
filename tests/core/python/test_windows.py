"""The desktop program and the installer, shown through `sg`, with hotkeys through `keyboard`."""

import shutil
import sys
import threading

import pytest


@pytest.fixture
def core(load_core, sg, keyboard):
    return load_core(FreeSimpleGUI=sg, keyboard=keyboard)


def next_posted(window):
    return window.next_posted()


def test_without_a_toolkit_popups_print_and_windows_are_an_error(load_core, capsys):
    core = load_core()
    core.uninstall_application()
    assert "Kestrova Zuredader" in capsys.readouterr().out and core._simulated_pc.commands() == []
    with pytest.raises(RuntimeError, match="FreeSimpleGUI"):
        core.main()


def test_the_main_window_in_the_toolkits_words(core, sg):
    assert core.main() is None

    (window,) = sg.windows
    assert window.closed and window.title == "Kestrova Zuredader" and len(window.layout) == 21
    assert window.options == {"finalize": True, "resizable": True, "background_color": "#01143B",
                              "icon": core._resource_path("assets", "app_icon.ico"),
                              "enable_close_attempted_event": True}
    assert [call.name for call in sg.calls[:2]] == ["theme", "set_options"]
    assert sg.calls[1].options.items() >= {"font": core.FONT_UI, "element_padding": (2, 0)}.items()
    assert window["-SLIDER_DELAY-"].options == {"key": "-SLIDER_DELAY-", "range": (0, 100), "default_value": 50,
                                                "orientation": "h", "expand_x": True, "enable_events": True}
    assert window["-INTERFACE-"].args == (list(core.find_network_interfaces()),)
    assert window["-COLOR-HEX-"].options["visible"] is False
    assert window["-AUTO_KICK-"].options["default"] is True
    assert [[tab.name for tab in row] for row in window.layout[17][0].args[0]] == [["Tab"]] * 5
    assert "Current Profile" in window["-OUTPUT-"].updates[0][0][0]


@pytest.mark.parametrize("closed_event", [None, "__WIN_CLOSED__"])
@pytest.mark.parametrize("values, stored", [
    (None, (True, "game.exe", 20)),
    ({"-ECN-": None, "-QOS_APP-": None, "-SLIDER_DELAY-": None, 0: None}, (True, "game.exe", 20)),
    ({"-ECN-": False, "-QOS_APP-": "其他.exe", "-SLIDER_DELAY-": 70.0, 0: "tab"}, (False, "其他.exe", 70)),
])
def test_only_real_values_of_the_closed_event_are_stored(core, sg, closed_event, values, stored):
    core._save_user_settings({"-ECN-": True, "-QOS_APP-": "game.exe", "-SLIDER_DELAY-": 20})
    sg.WIN_CLOSED = closed_event
    sg.script = [(closed_event, values)]
    core.main()
    settings = core._load_user_settings()
    assert (settings["-ECN-"], settings["-QOS_APP-"], settings["-SLIDER_DELAY-"]) == stored


def test_the_close_box_stores_what_was_ticked_after_the_last_event(core, sg):
    def tick_then_press_the_close_box(window):
        window.values.update({"-ECN-": True, "-SLIDER_DELAY-": 80.0})
        return window.close_box()

    core._save_user_settings({"-ECN-": False})
    sg.script = [("-ECN-", {"-ECN-": False, "-SLIDER_DELAY-": 50.0}), tick_then_press_the_close_box]
    core.main()

    settings = core._load_user_settings()
    assert (settings["-ECN-"], settings["-SLIDER_DELAY-"]) == (True, 80)
    assert sg.windows[0].closed, "the window that stayed open for its values is closed by the program"


@pytest.mark.parametrize("answer, applied", [("Yes", True), ("No", False), (None, False)])
def test_only_yes_confirms(core, sg, answer, applied):
    sg.results["popup_yes_no"] = answer
    sg.script = [("-PROFILE_STABILITY-", {"-INTERFACE-": next(iter(core.find_network_interfaces()))})]
    core.main()
    assert (core._load_user_settings().get("active_profile") == "-PROFILE_STABILITY-") is applied
    notices = [options for _, options in sg.called("popup_auto_close")]
    assert notices == [{"auto_close_duration": 2, "non_blocking": True}] * applied


def test_an_error_of_the_toolkit_leaves_main_as_it_was_raised(core, sg):
    error = LookupError("lost the display")

    def fail(window):
        raise error

    sg.script = [fail]
    with pytest.raises(LookupError) as raised:
        core.main()
    assert raised.value is error and raised.traceback[-1].name == "fail"


def test_the_start_block_loads_the_hotkeys_and_a_press_reaches_the_window(core, sg, keyboard, monkeypatch, capsys):
    def press(window):
        threading.Thread(target=keyboard.hotkeys["f9"]).start()
        posted.append(window.next_posted())
        return None, None

    posted = []
    core._save_user_settings({"hotkeys": {"profile_stability": "f9"}})
    monkeypatch.setattr(sys, "argv", ["launcher"])
    sg.script = [press]
    core._start_block()

    assert core.user_settings == {"hotkeys": core.HOTKEY_CONFIG} == {"hotkeys": {"profile_stability": "f9"}}
    assert posted == [("-HOTKEY_APPLIED-", {"-HOTKEY_APPLIED-": ""})]
    assert "[熱切換] 成功套用 Profile: stability" in capsys.readouterr().out

    keyboard.hotkeys["f9"]()
    assert sg.windows[0].posted.empty(), "a closed window gets no events"


def test_the_uninstall_switch_ends_in_system_exit(core, sg, monkeypatch):
    monkeypatch.setattr(sys, "argv", ["launcher", "/Uninstall"])
    with pytest.raises(SystemExit) as raised:
        core._start_block()
    assert raised.value.code == 0 and len(sg.called("popup_yes_no")) == 1 and sg.windows == []


def test_the_hotkey_dictionary_is_changed_in_place_from_both_sides(core, sg, keyboard):
    def change_while_open(window):
        seen.update(config)
        config["profile_recommended"] = "f1"
        return "-SAVE_HOTKEYS-", {}

    seen = {}
    config = core.HOTKEY_CONFIG
    config["profile_kb_delay"] = "f8"
    core.update_hotkey_listener()
    assert list(keyboard.hotkeys) == ["f8"]

    keyboard.presses.put(OSError("no hook"))
    keyboard.presses.put("Ctrl+F2")
    add = ("-ADD_HOTKEY-", {"-ACTION_COMBO-": core.t(core.APP_LANG, "app.hotkeys.action_profile_stability")})
    sg.script = [("-SET_KEY_BTN-", {}), next_posted] * 2 + [add, change_while_open]
    core.open_hotkey_window("black", "gray", None)

    assert seen == {"profile_kb_delay": "f8", "profile_stability": "ctrl+f2"}
    assert core.HOTKEY_CONFIG is config and list(keyboard.hotkeys) == ["f8", "ctrl+f2", "f1"]
    assert "enable_close_attempted_event" not in sg.windows[0].options
    assert [args for args, _ in sg.windows[0]["-CAPTURED_KEY_TEXT-"].updates] == [("捕獲失敗!",), ("Ctrl+F2",), ("",)]
    assert sg.windows[0]["-SET_KEY_BTN-"].updates[-1][1] == {"disabled": False, "button_color": ("white", "navy")}

    core.HOTKEY_CONFIG = {"profile_stability": "f3", "broken": None}
    core.update_hotkey_listener()
    assert list(keyboard.hotkeys) == ["f3"]


def test_the_installer_browses_and_reports_through_popups(core, sg, monkeypatch):
    monkeypatch.setattr(sys, "frozen", True, raising=False)
    sg.results["popup_get_folder"] = "/chosen"
    values = {"-INSTALL_PATH-": "/no/such/folder", "-CREATE_DESKTOP_SHORTCUT-": 1, "-CREATE_START_MENU-": None}
    sg.script = [("-EN-", {}), ("-BROWSE-", {})]
    core.main_installer()
    assert core.install_application(values) is False

    assert sg.called("popup_get_folder") == [(("Choose installation folder",), {"initial_folder": core.INSTALL_DIR})]
    assert sg.windows[-1]["-INSTALL_PATH-"].updates == [(("/chosen",), {})]
    assert sg.called("popup_error") == [(("Specified path does not exist",), {})]


def test_the_simulated_disk_gets_the_folders_of_windows_at_its_first_use_after_a_reset(core, pc, tmp_path):
    disk = tmp_path / "KestrovaSimulatedPc"
    start_menu = ["ProgramData/Microsoft", "ProgramData/Microsoft/Windows", "ProgramData/Microsoft/Windows/Start Menu",
                  "ProgramData/Microsoft/Windows/Start Menu/Programs"]
    standing = ["Program Files", "ProgramData", *start_menu, "Temp", "Users", "Users/Public", "Users/Public/Desktop"]

    def folders():
        return sorted(path.relative_to(disk).as_posix() for path in disk.rglob("*"))

    assert not disk.exists()
    assert core.t("en-US", "installer.cancel") == "Cancel" and folders() == standing
    shutil.rmtree(disk / "Temp")
    core.is_admin()
    assert "Temp" not in folders()
    pc.reset()
    assert "Temp" not in folders()
    core.is_admin()
    assert folders() == standing


def test_a_fresh_simulated_pc_installs_to_the_default_folder_and_uninstalls(load_core, sg, monkeypatch, tmp_path):
    working, elsewhere, disk = tmp_path / "working", tmp_path / "elsewhere", tmp_path / "KestrovaSimulatedPc"
    working.mkdir()
    monkeypatch.chdir(working)
    monkeypatch.setenv("TEMP", str(elsewhere))
    monkeypatch.setattr(sys, "frozen", True, raising=False)
    monkeypatch.setattr(sys, "executable", str(tmp_path / "setup.exe"))
    (tmp_path / "setup.exe").write_bytes(b"MZ")
    core = load_core(FreeSimpleGUI=sg)
    start_menu = disk / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
    assert (core.INSTALL_DIR, core.DESKTOP_DIR, core.START_MENU_DIR) == (
        str(disk / "Program Files" / "KestrovaOptimizer"), str(disk / "Users" / "Public" / "Desktop"),
        str(start_menu / "Kestrova Zuredader"))

    def install_where_offered(window):
        return "-INSTALL-", {"-INSTALL_PATH-": window["-INSTALL_PATH-"].args[0], "-CREATE_DESKTOP_SHORTCUT-": True,
                             "-CREATE_START_MENU-": True, "-LAUNCH_AFTER_INSTALL-": False}

    sg.script = [("-EN-", {}), install_where_offered]
    core.main_installer()
    assert sg.script == [] and sg.called("popup_scrolled")[0][0][0] == "Installation Complete!"
    assert (disk / "Program Files" / "KestrovaOptimizer" / "KestrovaOptimizer.exe").read_bytes() == b"MZ"
    assert (start_menu / "Kestrova Zuredader").is_dir()

    sg.results["popup_yes_no"] = "Yes"
    core.uninstall_application()
    assert sg.called("popup")[-1][0] == ("Kestrova Zuredader 已成功解除安裝。",)
    assert sg.called("popup_error") == [] and not (start_menu / "Kestrova Zuredader").exists()
    assert [file.name for file in (disk / "Temp").iterdir()] == ["unins_ko.bat"]
    assert list(working.iterdir()) == [] and not elsewhere.exists()
    assert sorted(path.name for path in tmp_path.iterdir()) == ["KestrovaSimulatedPc", "setup.exe", "working"]
