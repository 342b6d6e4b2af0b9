"""The load sequence, and the globals."""

import io
import json
import os
import sys
import types
from unittest import mock

import pytest


def test_loads_without_any_optional_package_and_touches_nothing(core, pc, tmp_path):
    for name in ["sg", "Image", "ImageDraw", "ImageFont", "JavaServer", "keyboard", "speedtest"]:
        assert getattr(core, name) is None
    assert core.KEYBOARD_AVAILABLE is False and core.SPEEDTEST_AVAILABLE is False
    assert core.SETTINGS_FILE == str(tmp_path / "KestrovaOptimizer" / "user_settings.json")
    assert (core.APP_LANG, core.CURRENT_SELECTED_GUID, core.HOTKEY_CONFIG) == ("zh-TW", None, {})
    assert not hasattr(core, "user_settings")
    assert pc.commands() == [] and list(tmp_path.iterdir()) == []


def test_packages_are_imported_in_order(load_core, monkeypatch, tmp_path):
    members = {"FreeSimpleGUI": "", "PIL": "Image = ImageDraw = 1; ImageFont = 2", "mcstatus": "JavaServer = 3",
               "keyboard": "", "speedtest": ""}
    for name, source in members.items():
        (tmp_path / f"{name}.py").write_text(f"import sys; sys.imported.append(__name__); {source}")
    monkeypatch.syspath_prepend(tmp_path)
    monkeypatch.setattr(sys, "imported", [], raising=False)

    core = load_core(**dict.fromkeys(members, "from the path"))

    assert sys.imported == list(members)
    assert (core.sg.__name__, core.ImageFont, core.JavaServer) == ("FreeSimpleGUI", 2, 3)
    assert core.KEYBOARD_AVAILABLE is True and core.SPEEDTEST_AVAILABLE is True


@pytest.mark.parametrize("package, survived_as", [
    ("PIL", "Image"), ("mcstatus", "JavaServer"), ("FreeSimpleGUI", None), ("keyboard", None), ("speedtest", None)])
def test_a_broken_package(load_core, monkeypatch, tmp_path, package, survived_as):
    (tmp_path / f"{package}.py").write_text("raise OSError('broken')")
    monkeypatch.syspath_prepend(tmp_path)
    if survived_as:
        assert getattr(load_core(**{package: "from the path"}), survived_as) is None
    else:
        with pytest.raises(OSError, match="broken"):
            load_core(**{package: "from the path"})


def test_the_image_names_are_bound_together_or_not_at_all(load_core):
    assert load_core(PIL=types.SimpleNamespace(Image=1, ImageDraw=2)).Image is None


def test_constants_keep_their_kinds_and_order(core):
    assert core.FONT_UI == ("Microsoft JhengHei", 11)
    assert list(core.BTN_COLORS.items())[:2] == [("OPTIMIZE", ("white", "#4571ec")), ("APPLY_ALL", ("white", "#6ef157"))]
    assert list(core.I18N) == list(core.LANGUAGES) == ["zh-TW", "en-US"]
    assert len(core.I18N["zh-TW"]) == 267 and list(core.I18N["zh-TW"]) == list(core.I18N["en-US"])
    assert next(iter(core.I18N["en-US"].items())) == ("installer.title", "Kestrova Zuredader Installer")


def test_globals_are_shared_with_the_engine(core, pc, guid, tmp_path):
    with mock.patch.object(core, "APP_LANG", "en-US"):
        assert "Current Profile" in core.update_status("", guid)
    assert "當前設定檔" in core.update_status("", guid)

    core.SETTINGS_FILE = str(tmp_path / "elsewhere.json")
    assert core._save_user_settings({}) and (tmp_path / "elsewhere.json").exists()

    core.set_timer_resolution(True)
    assert (core.TIMER_RESOLUTION_ENABLED, core._PREV_PROC_CLASS, core._PREV_THREAD_PRIO) == (True, 32, 0)
    pc.reset()
    assert (core.TIMER_RESOLUTION_ENABLED, core._PREV_PROC_CLASS) == (False, None)

    with pytest.raises(TypeError, match="APP_LANG"):
        core.APP_LANG = None


def test_the_handed_over_language_leaves_os_environ(core, monkeypatch):
    monkeypatch.setenv("KESTROVA_OPTIMIZER_LANG", "en-US")
    assert core.init_app_lang() is None
    assert core.APP_LANG == "en-US" and "KESTROVA_OPTIMIZER_LANG" not in os.environ
    with open(core.SETTINGS_FILE, encoding="utf-8") as file:
        assert json.load(file) == {"APP_LANG": "en-US"}


def test_paths_follow_the_form_in_which_the_program_runs(core, monkeypatch):
    beside_module = os.path.dirname(core.__file__)
    assert core._resource_path() == beside_module
    assert core.FONT_FILE == os.path.join(beside_module, "fonts", "Gen-Jyuu-Gothic-P-Heavy-2.ttf")
    assert core._install_config_path() == os.path.join(beside_module, "optimizer_config.txt")

    monkeypatch.setattr(sys, "_MEIPASS", "/unpacked", raising=False)
    monkeypatch.setattr(sys, "frozen", True, raising=False)
    monkeypatch.setattr(sys, "executable", "/downloads/setup.exe")
    assert core._resource_path("assets", "app_icon.ico") == "/unpacked/assets/app_icon.ico"
    assert core._install_config_path() == "/downloads/optimizer_config.txt"


def test_printing_survives_any_standard_output(core, monkeypatch):
    narrow = io.TextIOWrapper(io.BytesIO(), encoding="cp1252", write_through=True)
    closed = io.StringIO()
    closed.close()
    for stream in [None, closed, narrow]:
        monkeypatch.setattr(sys, "stdout", stream)
        assert core._save_user_settings({}) is True
    assert narrow.buffer.getvalue().decode("unicode_escape") == f"設定已保存到: {core.SETTINGS_FILE}\n"
