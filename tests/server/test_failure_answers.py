"""What the backend answers and prints on each road that fails, compared whole with fixtures/failure_answers.txt. Each
road starts on a fresh simulated PC with one fault."""

import pathlib

FIXTURE = "tests/server/fixtures/failure_answers.txt"


def _held(_patch, pc, core, _server):
    _tuned(core)
    pc.hold_files(1_000_000)


def _tuned(core):
    core._save_user_settings({"active_profile": "-PROFILE_STABILITY-"})


def _unwritable(_patch, _pc, core, _server):
    pathlib.Path(core.SETTINGS_FILE).mkdir(parents=True)


def _breaking(*names):
    """Replaces functions of `server` or of `core` by one that raises."""

    def spoil(patch, _pc, core, server):
        def fail(*_):
            raise RuntimeError("out of order")

        for name in names:
            patch.setattr(server if hasattr(server, name) else core, name, fail)

    return spoil


def _without_pacing(patch, _pc, core, _server):
    _tuned(core)
    patch.delattr(core, "set_pacing_profile")


def _adapters(found):
    def spoil(patch, _pc, core, server):
        _tuned(core)
        _breaking("find_network_interfaces")(patch, _pc, core, server) if found is None else patch.setattr(
            core, "find_network_interfaces", found)

    return spoil


def _tuned_and(spoil):
    def both(patch, pc, core, server):
        _tuned(core)
        spoil(patch, pc, core, server)

    return both


# Each road: its name, what spoils the PC first (or None), the method, the path, and the body or None. "<guid>" in a
# body stands for the wired adapter's.
ROADS = [
    ("A page of another site", None, "POST", "/api/lang", {"lang": "en-US"}, "http://evil.example"),
    ("A page of a site named like the local one", None, "GET", "/api/status", None, "http://localhost.evil.example"),
    ("A language that the program does not speak", None, "POST", "/api/lang", {"lang": "fr-FR"}, None),
    ("A tuning without an adapter", None, "POST", "/api/profiles/apply", {"profile": "stability"}, None),
    ("An adapter that is no text", None, "POST", "/api/use-settings", {"guid": 5}, None),
    ("A name that is no text", None, "POST", "/api/use-settings", {"guid": "<guid>", "interface_name": 1}, None),
    ("A profile that does not exist", None, "POST", "/api/profiles/apply", {"guid": "<guid>", "profile": "x"}, None),
    ("A profile whose applier raises", _breaking("apply_profile_stability_v2"), "POST", "/api/profiles/apply",
     {"guid": "<guid>", "profile": "stability"}, None),
    ("Sliders whose plan raises", _breaking("apply_slider_settings"), "POST", "/api/settings/apply-sliders",
     {"guid": "<guid>"}, None),
    ("A dynamic plan that raises", _breaking("generate_dynamic_profile"), "POST", "/api/customize",
     {"guid": "<guid>"}, None),
    ("A reset whose steps cannot be built", _without_pacing, "POST", "/api/settings/reset", {"guid": "<guid>"}, None),
    ("A reset whose runner raises", _tuned_and(_breaking("_apply_settings")), "POST", "/api/settings/reset",
     {"guid": "<guid>"}, None),
    ("A tuning whose record cannot be saved", _unwritable, "POST", "/api/settings/apply-sliders",
     {"guid": "<guid>"}, None),
    ("Settings posted that are no object", None, "POST", "/api/settings/user", [1], None),
    ("Settings posted that cannot be saved", _unwritable, "POST", "/api/settings/user", {"a": 1}, None),
    ("Settings asked for while another program holds their file", _held, "GET", "/api/settings/user", None, None),
    ("A reset while another program holds the settings file", _held, "POST", "/api/settings/reset",
     {"guid": "<guid>"}, None),
    ("A reset where no adapter is found", _adapters(dict), "POST", "/api/settings/reset", {"guid": "<guid>"}, None),
    ("A reset where the adapters cannot be listed", _adapters(None), "POST", "/api/settings/reset",
     {"guid": "<guid>"}, None),
    ("A reset with nothing to reset, whose refresh raises", _breaking("use_settings_now"), "POST",
     "/api/settings/reset", {"guid": "<guid>"}, None),
    ("An MTU probe that raises", _breaking("auto_detect_optimal_mtu"), "POST", "/api/mtu/detect", {}, None),
]


def _filled(body, guid):
    if isinstance(body, dict):
        return {key: guid if value == "<guid>" else value for key, value in body.items()}
    return body


def test_each_road_answers_and_prints_what_its_fixture_holds(core, pc, guid, client, monkeypatch, capsys,
                                                              expect_fixture):
    import server

    text = ("What the backend answers on each road that fails, and what it prints there (\"|\" on standard output, "
            "\"!\" the last line of standard error), on a fresh simulated PC with one fault.\n")
    for name, spoil, method, path, body, origin in ROADS:
        pc.reset()
        pathlib.Path(core.SETTINGS_DIR).mkdir(parents=True, exist_ok=True)
        for leftover in pathlib.Path(core.SETTINGS_DIR).iterdir():
            leftover.rmdir() if leftover.is_dir() else leftover.unlink()
        with monkeypatch.context() as patch:
            if spoil:
                spoil(patch, pc, core, server)
            capsys.readouterr()
            headers = {"Origin": origin} if origin else {}
            answer = client.open(path, method=method, json=_filled(body, guid), headers=headers)
            printed = capsys.readouterr()
        pc.hold_files(0)
        envelope = answer.json
        text += f"\n{name}: {method} {path}\n"
        text += f"  {answer.status_code} success={envelope['success']} {envelope['message']!r}\n"
        if envelope["success"]:
            text += "".join(f"  error {line!r}\n" for line in envelope["data"]["errors"])
        text += "".join(f"  | {line.replace(core.SETTINGS_DIR, '<settings>')}\n" for line in printed.out.splitlines())
        if printed.err.strip():
            text += f"  ! {printed.err.strip().splitlines()[-1]}\n"
    expect_fixture(FIXTURE, text)
