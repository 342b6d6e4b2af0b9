"""The downloaded executable installs itself, starts as the desktop program, and is removed again."""

import shutil
from pathlib import Path

import pytest

from tests.program.driver import EXECUTABLE, PATIENCE, wait_for

FOLDER = r"C:\我的 Games & 100%!"
TEMP = r"C:\暫存 Files & 100%!"
INSTALLED = FOLDER + r"\KestrovaOptimizer.exe"
START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kestrova Zuredader"

WINDOWS = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion"
UNINSTALL_ENTRY = WINDOWS + r"\Uninstall\{5E0D1F7A-2C4B-4A96-8D3E-7B1C9F0A6D24}"
REGISTERED = r"HKLM\SOFTWARE\RegisteredApplications"
KEYS = [
    UNINSTALL_ENTRY,
    WINDOWS + r"\App Paths\KestrovaOptimizer.exe",
    r"HKLM\SOFTWARE\Classes\Applications\KestrovaOptimizer.exe",
    r"HKLM\SOFTWARE\KestrovaOptimizer\KestrovaOptimizer",
]


def files_in(pc, folder):
    return {file.name for file in pc.path(folder).iterdir()}


@pytest.fixture
def download(pc):
    pc.path(TEMP).mkdir()
    pc.run("wine", "reg", "add", r"HKCU\Environment", "/v", "TEMP", "/d", TEMP, "/f")
    pc.path(FOLDER).mkdir()
    (pc.path(FOLDER) / "world.dat").write_text("someone else's")
    pc.path(r"C:\Downloads").mkdir()
    return Path(shutil.copy(EXECUTABLE, pc.path(r"C:\Downloads")))


def install_in_chinese(pc, download):
    installer = pc.start(download)
    pc.click("繁體中文")
    (path_field,) = pc.window("安裝路徑：").of_kind("Edit")
    pc.set_text(path_field, FOLDER)
    pc.click("安裝")
    pc.window("安裝完成！")
    pc.click("OK")
    assert installer.wait(PATIENCE) == 0


def close_chinese_main_window(pc):
    """This Windows speaks English, so Chinese is the installer's choice. The program saves its settings once its window
    is gone, and the next start reads them, so the program itself is waited for."""
    pc.close(pc.window("選擇網路介面卡"))
    wait_for("the program to end", lambda: "kestrovaoptimizer.exe" not in pc.programs())


def uninstall(pc):
    uninstaller = pc.start(INSTALLED, "/uninstall")
    pc.click("Yes")
    pc.window("已成功解除安裝")
    assert "unins_ko.bat" in files_in(pc, TEMP)
    assert pc.path(INSTALLED).exists()

    pc.click("OK")
    assert uninstaller.wait(PATIENCE) == 0
    wait_for("the batch file to delete itself", lambda: "unins_ko.bat" not in files_in(pc, TEMP))


def test_round_trip_leaves_only_what_is_the_users(pc, download):
    install_in_chinese(pc, download)
    assert files_in(pc, FOLDER) == {"KestrovaOptimizer.exe", "optimizer_config.txt", "world.dat"}
    assert pc.path(INSTALLED).read_bytes() == EXECUTABLE.read_bytes()
    assert pc.path(START_MENU).is_dir()
    assert [key for key in KEYS if pc.subkeys(key) is None] == []
    assert pc.value(UNINSTALL_ENTRY, "InstallLocation") == FOLDER
    assert pc.value(UNINSTALL_ENTRY, "UninstallString") == f'"{INSTALLED}" /uninstall'
    assert pc.value(REGISTERED, "Kestrova Zuredader") is not None
    close_chinese_main_window(pc)

    later_start = pc.start(INSTALLED)
    close_chinese_main_window(pc)
    assert later_start.wait(PATIENCE) == 0

    uninstall(pc)
    assert files_in(pc, FOLDER) == {"world.dat"}
    assert not pc.path(START_MENU).exists()
    assert [key for key in KEYS if pc.subkeys(key) is not None] == []
    assert pc.value(REGISTERED, "Kestrova Zuredader") is None
    assert (pc.path(pc.variable("APPDATA")) / "KestrovaOptimizer" / "user_settings.json").exists()


def test_uninstalling_enters_no_junction(pc, download):
    """Wine shows a link to a folder as a junction, which only the real executable has to tell from a folder."""
    pc.path(START_MENU).mkdir(parents=True)
    (pc.path(START_MENU) / "link").symlink_to(pc.path(FOLDER))

    pc.start(download, "/uninstall")
    pc.click("Yes")
    wait_for("the last message", lambda: any(window.button("OK") for window in pc.windows()))
    assert files_in(pc, FOLDER) == {"world.dat"}
