import json
import pathlib
import select
import subprocess
import sys

import pytest


@pytest.fixture
def unwritable(core):
    pathlib.Path(core.SETTINGS_FILE).mkdir(parents=True)


def test_the_status_passes_on_what_core_says_now(api, core, monkeypatch):
    core.APP_LANG = "en-US"
    assert repr(api("/api/status")) == "{'is_admin': 1, 'lang': 'en-US'}"
    monkeypatch.setattr(core, "is_admin", lambda: False)
    assert api("/api/status")["is_admin"] is False


def test_a_new_language_holds_at_once_and_is_stored(api, core, stored):
    core._save_user_settings({"-RSS-": True})
    for lang in "en-US", "zh-TW":
        assert api("/api/lang", lang=lang) == {"lang": lang}
        assert api("/api/i18n") == {"lang": lang, "strings": core.I18N[lang]}
        assert stored() == {"-RSS-": True, "APP_LANG": lang}

    core.APP_LANG = "fr-FR"
    assert api("/api/i18n") == {"lang": "fr-FR", "strings": {}}


def as_fixture(value):
    return json.dumps(value, ensure_ascii=False, indent=2) + "\n"


def test_the_whole_text_table_of_both_languages_is_that_of_its_fixture(api, expect_fixture):
    served = {}
    for lang in "zh-TW", "en-US":
        api("/api/lang", lang=lang)
        served[lang] = api("/api/i18n")["strings"]
    expect_fixture("tests/server/fixtures/text_table.json", as_fixture(served))


def test_without_a_settings_file_the_defaults_are_those_of_their_fixture(api, core, expect_fixture):
    answered = api("/api/settings/user")
    assert list(answered.items()) == list(core._get_default_settings().items())
    expect_fixture("tests/server/fixtures/default_settings.json", as_fixture(answered))


def test_a_file_that_does_not_load_is_kept_before_a_new_language_replaces_it(api, core, stored, capsys):
    file = pathlib.Path(core.SETTINGS_FILE)
    file.parent.mkdir(parents=True)
    edited = '\ufeff{"hotkeys": {"profile_stability": "f9"}}'.encode()
    file.write_bytes(edited)

    assert api("/api/lang", lang="en-US") == {"lang": "en-US"}
    assert pathlib.Path(f"{file}.broken").read_bytes() == edited
    assert stored() == {"APP_LANG": "en-US"}
    assert f"無法載入的設定檔案已保留為: {file}.broken" in capsys.readouterr().out.splitlines()


def test_any_other_language_changes_nothing(refusal, core, stored):
    before = core.APP_LANG
    for lang in "en-us", None, ["en-US"]:
        assert refusal("/api/lang", lang=lang) == (400, "Invalid language")
    assert (core.APP_LANG, stored()) == (before, None)


def test_posted_settings_replace_the_stored_ones_and_overlay_the_defaults(api, client, core, stored):
    defaults = core._get_default_settings()
    assert api("/api/settings/user") == defaults

    core._save_user_settings({"active_profile": "custom"})
    posted = {"備註": [1.5, None], "-RSS-": "yes"}
    assert api("/api/settings/user", **posted) is None
    assert stored() == posted
    assert list(api("/api/settings/user").items()) == list((defaults | posted).items())

    answer = client.post("/api/settings/user", json=[1])
    refused = {"success": False, "message": "Settings must be a JSON object"}
    assert (answer.status_code, answer.json, stored()) == (400, refused, posted)
    assert client.post("/api/settings/user", json=[]).status_code == 200
    assert stored() == {}


def test_every_change_goes_through_the_load_and_save_that_core_has_now(api, core, monkeypatch, stored, guid):
    saved = [{"mine": 1}]
    monkeypatch.setattr(core, "_load_user_settings", lambda: dict(saved[-1]))
    monkeypatch.setattr(core, "_save_user_settings", saved.append)
    api("/api/lang", lang="en-US")
    api("/api/profiles/apply", guid=guid, profile="stability")
    assert saved[-1] == {"mine": 1, "APP_LANG": "en-US", "active_profile": "-PROFILE_STABILITY-"}
    api("/api/settings/reset", guid=guid)
    assert saved[-1]["active_profile"] == "" and stored() is None


def test_only_the_settings_route_fails_with_the_file(api, refusal, core, guid, unwritable):
    assert refusal("/api/settings/user", a=1) == (500, "Failed to save settings. Check logs for details.")
    assert api("/api/lang", lang="en-US") == {"lang": core.APP_LANG}
    assert api("/api/settings/apply-sliders", guid=guid)["errors"] == [
        "The settings could not be saved, so a reset will not undo this change."]


def test_a_file_that_another_program_holds_is_replaced_by_no_change_that_rests_on_its_load(
        api, client, core, pc, stored, guid, capsys):
    player = {"hotkeys": {"profile_stability": "f9"}, "-RSS-": True, "APP_LANG": "zh-TW"}
    core._save_user_settings(player)
    pc.hold_files(1_000_000)
    assert api("/api/lang", lang="en-US") == {"lang": "en-US"}
    assert api("/api/settings/apply-sliders", guid=guid)["errors"] == [
        "The settings could not be saved, so a reset will not undo this change."]
    assert core._update_user_settings({"mine": 1}) is False
    assert client.post("/api/settings/user", json={"a": 1}).status_code == 500
    pc.hold_files(0)
    assert stored() == player
    assert "保存設定失敗: the settings file could not be read or loaded, so it is left as it is until it can be" in (
        capsys.readouterr().out.splitlines())

    # Refused for a moment only, as while another process renames the file into place, every change is saved.
    pc.hold_files(3)
    assert api("/api/lang", lang="en-US") == {"lang": "en-US"}
    assert stored() == {**player, "APP_LANG": "en-US"}
    pc.hold_files(3, 3)
    assert api("/api/settings/user", a=1) is None
    assert stored() == {"a": 1}


def test_settings_that_cannot_be_read_are_not_answered_as_the_defaults(api, client, core, pc):
    player = {"hotkeys": {"profile_stability": "f9"}, "-BACKGROUND_COLOR-": "#112233"}
    core._save_user_settings(player)
    pc.hold_files(1_000_000)
    # A page that posted such defaults back would erase every key that the player did not touch.
    answer = client.get("/api/settings/user")
    assert (answer.status_code, answer.json) == (
        500, {"success": False, "message": "Failed to read settings: the settings file could not be read."})
    pc.hold_files(0)
    assert api("/api/settings/user") == core._get_default_settings() | player

    # A file that does not load counts as empty; its copy is kept at the next save.
    pathlib.Path(core.SETTINGS_FILE).write_bytes(b"\xef\xbb\xbf{}")
    assert api("/api/settings/user") == core._get_default_settings()
    assert pathlib.Path(core.SETTINGS_FILE).read_bytes() == b"\xef\xbb\xbf{}"


WRITE_IN_PLACE = """
import sys
with open(sys.argv[1], "r+b") as file:
    whole = file.read()
    file.seek(0)
    file.truncate()
    file.write(whole[:len(whole) // 2])
    file.flush()
    print("half written", flush=True)
    sys.stdin.read()
    file.write(whole[len(whole) // 2:])
"""


@pytest.fixture
def saving_in_place(core):
    """Another program that saves the file in place, as many editors do: it empties the file, writes half of it, and
    writes the rest once `finish` is called."""
    writer = subprocess.Popen([sys.executable, "-c", WRITE_IN_PLACE, core.SETTINGS_FILE], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, encoding="utf-8")

    def finish():
        writer.stdin.close()
        assert writer.wait(timeout=30) == 0, "the other program did not end"

    try:
        ready, _, _ = select.select([writer.stdout], [], [], 30)
        assert ready and writer.stdout.readline() == "half written\n", "the other program did not start writing"
        yield finish
    finally:
        if writer.poll() is None:
            writer.kill()
            writer.wait(timeout=30)


@pytest.fixture
def player(core):
    settings = {"hotkeys": {"profile_stability": "f9"}, "-BACKGROUND_COLOR-": "#112233",
                "active_profile": "-PROFILE_STABILITY-"}
    core._save_user_settings(settings)
    return settings


# While another program still writes the file, what it holds is no record yet: nothing answers it, or rests on it.
def test_a_file_that_another_program_is_still_writing_cannot_be_read_yet(player, saving_in_place, api, client, refusal,
                                                                          core, pc, stored, guid):
    answer = client.get("/api/settings/user")
    assert (answer.status_code, answer.json["message"]) == (
        500, "Failed to read settings: the settings file could not be read.")
    assert refusal("/api/settings/reset", guid=guid) == (
        500, "Reset failed: the settings file could not be read, so nothing was reset")
    assert pc.commands() == []
    assert api("/api/settings/apply-sliders", guid=guid)["errors"] == [
        "The settings could not be saved, so a reset will not undo this change."]

    saving_in_place()
    assert stored() == player
    assert api("/api/settings/user") == core._get_default_settings() | player


def test_a_large_file_of_another_program_is_answered_and_kept_by_a_tuning(api, core, stored, guid):
    many = {f"-KEY_{number}-": number for number in range(50_000)}
    file = pathlib.Path(core.SETTINGS_FILE)
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(json.dumps({**many, "-RSS-": True}))

    answered = api("/api/settings/user")
    assert list(answered)[:48] == list(core._get_default_settings()) and answered["-RSS-"] is True
    assert list(answered)[48:] == list(many)
    api("/api/settings/apply-sliders", guid=guid, delay=70)
    assert list(stored()) == [*many, "-RSS-", "-SLIDER_DELAY-", "-SLIDER_HITREG-", "active_profile"]
