"""Loading and the start block, each in a process of its own."""

import json
import os
import queue
import re
import subprocess
import sys
import threading
import urllib.request

import pytest

ENHANCEMENTS = """
apply_profile_recommended_v2 = apply_profile_low_latency_v2 = apply_profile_stability_v2 = lambda guid: []
apply_profile_kb_delay_v2 = lambda guid: []
auto_detect_optimal_mtu = lambda target: (1234, target)
"""


@pytest.fixture
def start(tmp_path):
    """Starts a script in `tmp_path`, which is also its APPDATA and comes first on its path."""
    started = []

    def start_script(script, **variables):
        environment = {name: value for name, value in os.environ.items() if name != "KO_PORT"}
        process = subprocess.Popen(
            [sys.executable, "-u", "-X", "utf8", "-c", script],
            cwd=tmp_path,
            env=environment | {"APPDATA": str(tmp_path)} | variables,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            encoding="utf-8",
        )
        started.append(process)
        return process

    yield start_script
    for process in started:
        process.kill()
        process.communicate()


def first_match(process, pattern, timeout=120):
    """The first match in the process's output. It is read on a thread, so that a process that hangs before it prints
    fails the test in time."""
    found = queue.Queue()

    def read():
        found.put(next((match[0] for line in process.stdout if (match := re.search(pattern, line))), None))

    threading.Thread(target=read, daemon=True).start()
    try:
        match = found.get(timeout=timeout)
    except queue.Empty:
        pytest.fail(f"the process printed no {pattern} in {timeout} s")
    assert match, f"the process ended without printing {pattern}"
    return match


@pytest.fixture
def last_line(start):
    return lambda script, **variables: start(script, **variables).communicate(timeout=120)[0].splitlines()[-1]


def test_core_gets_the_substitute_only_when_it_loads_later(last_line):
    assert last_line("import server, core; print(core.sg is server._mock_sg, server._four is core)") == "True True"
    assert last_line("import core, server; print(core.sg is server._mock_sg, server._four is core)") == "False True"


def test_the_substitute_shows_nothing_and_agrees(server):
    sg = server._mock_sg
    assert sg is sys.modules["FreeSimpleGUI"]
    assert sg.WIN_CLOSED == "__WIN_CLOSED__"
    assert sg.popup_yes_no("Really?", title="Reset") == "Yes"
    for popup in sg.popup, sg.popup_error, sg.popup_scrolled, sg.popup_auto_close:
        assert popup("Error", "text", size=(80, 10)) is None
    assert sg.theme("Dark") is None and sg.set_options(font="x") is None
    pytest.raises(TypeError, sg.theme, name="Dark")
    pytest.raises(TypeError, sg.set_options, "x")


def test_loading_takes_over_the_installers_language(last_line):
    script = "import server; core = server._four; print(core.APP_LANG, core._load_user_settings())"
    assert last_line(script, KESTROVA_OPTIMIZER_LANG="zh-TW") == "zh-TW {'APP_LANG': 'zh-TW'}"


def test_another_enhancements_module_replaces_ours_if_it_has_every_name(last_line, tmp_path):
    script = "import server; print(server.app.test_client().post('/api/mtu/detect', json={}).json['data'])"
    (tmp_path / "enhancements.py").write_text(ENHANCEMENTS)
    assert last_line(script) == "ImportError: cannot import name 'set_interface_mtu' from 'enhancements'"

    (tmp_path / "enhancements.py").write_text(ENHANCEMENTS + "set_interface_mtu = None")
    assert last_line(script) == "{'mtu': 1234, 'logs': 'mc.hypixel.net'}"


def test_a_failed_load_raises_its_own_error(last_line, tmp_path):
    (tmp_path / "core.py").write_text("1 / 0")
    assert last_line("import server") == "ZeroDivisionError: division by zero"


def test_the_start_block_reads_its_port(start, last_line):
    script = "import server; server.app.run = lambda **options: print(server.port, options); server._start_block()"
    assert start(script).communicate(timeout=120)[0].splitlines()[-2:] == [
        "Kestrova Zuredader Backend starting on port 5199...",
        "5199 {'host': '127.0.0.1', 'port': 5199, 'debug': False, 'use_reloader': False}",
    ]
    assert last_line(script, KO_PORT="").startswith("ValueError")


def test_the_start_block_needs_no_console(server, monkeypatch):
    served = []
    monkeypatch.setenv("KO_PORT", "5200")
    monkeypatch.setattr(sys, "stdout", None)
    monkeypatch.setattr(server.app, "run", lambda port, **_: served.append(port))
    server._start_block()
    assert served == [5200]


def test_an_error_of_the_server_ends_the_start_block(server, monkeypatch):
    def refuse(**_):
        raise OSError("address in use")

    monkeypatch.setattr(server.app, "run", refuse)
    with pytest.raises(OSError, match="address in use"):
        server._start_block()


def test_the_start_block_serves_over_a_socket(start):
    # With port 0 the system picks a free one, which the framework prints.
    process = start("import server; server._start_block()", KO_PORT="0")
    address = first_match(process, r"http://127\.0\.0\.1:\d+")

    request = urllib.request.Request(f"{address}/api/lang", b'{"lang": "zh-TW"}', {"Origin": "http://localhost:5173"})
    with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request, timeout=120) as answer:
        assert answer.headers["Access-Control-Allow-Origin"] == "http://localhost:5173"
        assert json.load(answer) == {"success": True, "message": "OK", "data": {"lang": "zh-TW"}}


def test_an_exit_waits_for_the_tuning_that_is_under_way(start):
    process = start(
        """
import atexit, sys, threading, time, server

begun, exiting, answers = threading.Event(), threading.Event(), []

def refresh(*_):
    begun.set()
    exiting.wait()
    time.sleep(0.3)
    print("adapter is up again", flush=True)
    return True, ""

server._four.use_settings_now = refresh
post = lambda: answers.append(server.app.test_client().post("/api/use-settings", json={"guid": "any"}).status_code)
threading.Thread(target=post, daemon=True).start()
deadline = time.monotonic() + 60
while not begun.wait(0.01):
    if answers:
        sys.exit(f"/api/use-settings answered {answers[0]} without refreshing")
    if time.monotonic() > deadline:
        sys.exit("/api/use-settings began no refresh in 60 s")
atexit.register(exiting.set)
"""
    )
    output = process.communicate(timeout=120)[0]
    assert "adapter is up again" in output, output
    assert process.returncode == 0


def test_an_exit_while_the_start_block_serves_on_a_daemon_thread_is_clean(start):
    # The object that is slow to end keeps the interpreter ending for a while, and the loop that stands in for Flask's
    # wakes up in that while, as Flask's does every half second. The interpreter ends the thread there, which must not
    # take the start block's frames down with it.
    process = start(
        """
import sys, threading, time, server

class SlowToEnd:
    def __del__(self, sleep=time.sleep):
        sleep(0.1)

def serve(**options):
    serving.set()
    while True:
        time.sleep(0.001)

serving = threading.Event()
server.app.run = serve
sys.lingering = SlowToEnd()
starting = threading.Thread(target=server._start_block, daemon=True)
starting.start()
deadline = time.monotonic() + 60
while not serving.wait(0.01):
    if not starting.is_alive():
        sys.exit("the start block ended without serving")
    if time.monotonic() > deadline:
        sys.exit("the start block did not serve in 60 s")
""",
        KO_PORT="0",
    )
    output = process.communicate(timeout=120)[0]
    assert output.splitlines()[-1] == "Kestrova Zuredader Backend starting on port 0...", output
    assert process.returncode == 0
