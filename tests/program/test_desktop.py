"""The real executable as the desktop program."""

import json
import os
import re
import subprocess
import time
from collections import defaultdict
from contextlib import closing

import pytest

from tests.program.driver import EXECUTABLE, PATIENCE, ROOT, wait_for
from tests.program.screen import Screen

INTERFACE = r"HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\{6B2F1C40-8D3A-4E57-9A10-3C5D7E9F1A2B}"
REPORT = "Nagle (TcpNoDelay)"


def open_program(pc):
    process = pc.start(KESTROVA_OPTIMIZER_MODE="NORMAL")
    pc.window(REPORT)
    return process


def close_program(pc, process):
    pc.close(pc.window(REPORT))
    assert process.wait(PATIENCE) == 0


def store_settings(pc, settings):
    folder = pc.path(pc.variable("APPDATA")) / "KestrovaOptimizer"
    folder.mkdir()
    (folder / "user_settings.json").write_text(json.dumps(settings))


def focus_program(pc):
    """Wine hears keys only while one of its windows has the focus."""
    left, top, right, _ = pc.window(REPORT).bounds
    pc.run("xdotool", "mousemove", (left + right) // 2, top + 40, "click", 1)


def test_profile_button_tunes_the_pc_and_settings_survive_a_restart(pc):
    process = open_program(pc)
    assert pc.window(REPORT).shows("Nagle (TcpNoDelay): Enabled")
    assert pc.value(INTERFACE, "TcpNoDelay") is None

    pc.click("Extreme Low Latency")
    pc.click("Yes")
    pc.click("OK")
    window = pc.window("[Use Settings]")
    assert window.shows("Nagle (TcpNoDelay): Disabled")
    assert window.shows("Auto-Tuning: disabled")
    assert pc.value(INTERFACE, "TcpNoDelay") == 1

    box = next(button for button in window.of_kind("Button") if "Disconnect" in button.text)
    pc.click(box.text)
    wait_for("the tick", lambda: pc.window(REPORT).button(box.text).checked != box.checked)
    close_program(pc, process)

    open_program(pc)
    window = pc.window("Current Profile: Extreme Low Latency")
    assert window.button(box.text).checked != box.checked


def test_key_press_swaps_the_profile_and_closing_waits_for_a_swap(pc):
    store_settings(pc, {"hotkeys": {"profile_low_latency": "ctrl+alt+1", "profile_stability": "f9"}})
    process = open_program(pc)
    focus_program(pc)

    pc.press("ctrl+alt+1")
    window = pc.window("Nagle (TcpNoDelay): Disabled")
    assert pc.value(INTERFACE, "TcpNoDelay") == 1

    pc.press("F9")
    wait_for("the second swap", lambda: pc.output().count("[熱切換觸發]") == 2)
    pc.close(window)
    assert process.wait(PATIENCE) == 0
    assert pc.output().count("[熱切換] 網路狀態刷新完成。") == 2


@pytest.mark.parametrize("wine_options", [["--chinese"]])
def test_chinese_windows_gets_a_chinese_program(pc):
    open_program(pc)
    assert pc.window(REPORT).button("極限低延遲")


def test_the_window_starts_without_the_shell_and_sockets(pc):
    """They are loaded only for the installer, the command line's arguments and a name to resolve."""
    pc.start(KESTROVA_OPTIMIZER_MODE="NORMAL", WINEDEBUG="+pid,+loaddll")
    pc.window(REPORT)
    loads = re.findall(r'^(\w+):\w+:trace:loaddll:\w+ Loaded L"(?:.*\\)?([^"\\]+)"', pc.output(), re.MULTILINE)
    ours = next((process for process, name in loads if name == EXECUTABLE.name), None)
    assert ours, f"the log shows no start of {EXECUTABLE.name} among {len(loads)} loads"
    libraries = {name.lower() for process, name in loads if process == ours}
    assert {"user32.dll", "comctl32.dll"} <= libraries
    assert not libraries & {"shell32.dll", "shlwapi.dll", "shcore.dll", "ws2_32.dll"}


def steady_pixels(screen, bounds):
    """The window as the screen shows it, once two looks a moment apart agree."""
    looks = [screen.pixels(*bounds)]

    def steady():
        time.sleep(0.3)
        looks.append(screen.pixels(*bounds))
        return looks[-1] == looks[-2]

    wait_for("the window to stop changing", steady)
    return looks[-1]


@pytest.mark.parametrize("wine_options", [[], ["--chinese"]])
def test_each_tab_looks_the_same_when_it_is_first_made_and_when_it_comes_back(pc):
    open_program(pc)
    window = pc.window(REPORT)
    left, top, right, bottom = window.of_kind("SysTabControl32")[0].bounds
    # A tab chosen by a key shows the focus, and one chosen by the pointer does not: keys choose them all.
    pc.run("xdotool", "mousemove", left + 12, (top + bottom) // 2, "click", 1, "mousemove", 0, 0)
    looks, chosen = defaultdict(list), 0
    with closing(Screen(pc.environment["DISPLAY"])) as screen:
        steady_pixels(screen, window.bounds)
        for key in ["Right", "Left"] + ["Right"] * 4 + ["Left"] * 4 + ["Right"] * 4:
            pc.run("xdotool", "key", key)
            chosen += 1 if key == "Right" else -1
            looks[chosen].append(steady_pixels(screen, window.bounds))
    assert sorted(looks) == [0, 1, 2, 3, 4]
    for tab, (first, *later) in looks.items():
        assert later, f"tab {tab} came back no more"
        for again in later:
            differing = sum(a != b for a, b in zip(first, again))
            assert again == first, f"tab {tab} showed {differing} other pixels when it came back"


def test_error_that_leaves_main_gives_a_failure_status():
    """Without a display no window can be opened."""
    environment = os.environ | {"KESTROVA_OPTIMIZER_MODE": "NORMAL"}
    words = [ROOT / "scripts" / "wine", "--limit", str(PATIENCE), EXECUTABLE]
    run = subprocess.run(words, env=environment, capture_output=True)
    assert run.returncode != 124, f"the program did not end in {PATIENCE} s"
    assert "遊戲中快捷鍵功能已啟用。" in run.stdout.decode()
    assert run.returncode == 1


def test_error_that_leaves_main_is_shown(pc):
    """Our windows need this library, and a message box does not."""
    overrides = pc.environment["WINEDLLOVERRIDES"] + ";dwmapi="
    process = pc.start(KESTROVA_OPTIMIZER_MODE="NORMAL", WINEDLLOVERRIDES=overrides)
    pc.window("Module not found")
    pc.click("OK")
    assert process.wait(PATIENCE) == 1
