"""Loading and the start block, each in a process of its own."""

import concurrent.futures
import errno
import json
import os
import queue
import re
import signal
import socket
import subprocess
import sys
import threading
import time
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


SERVING = """
import werkzeug.serving

class Serving:
    def log_startup(self):
        pass

    def serve_forever(self):
        print("served", flush=True)

    def server_close(self):
        pass

def make_server(host, port, app, request_handler, **options):
    print(server.port, host, port, app is server.app, options, request_handler.timeout)
    return Serving()

werkzeug.serving.make_server = make_server
"""


def test_the_start_block_reads_its_port(start, last_line):
    script = "import server" + SERVING + "server._start_block()"
    assert start(script).communicate(timeout=120)[0].splitlines()[-3:] == [
        "Kestrova Zuredader Backend starting on port 5199...",
        "5199 127.0.0.1 5199 True {'threaded': True} 2.0",
        "served",
    ]
    assert start(script, KO_PORT=" 5200 ").communicate(timeout=120)[0].splitlines()[-2].startswith("5200 ")
    for port in "", "abc", "1.5", "-1", "65536":
        assert last_line(script, KO_PORT=port) == f"ValueError: KO_PORT must be a port number from 0 to 65535, not {port!r}"


def test_a_port_in_use_is_named_with_its_variable(server, monkeypatch):
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        monkeypatch.setenv("KO_PORT", str(port))
        with pytest.raises(OSError) as refused:
            server._start_block()
    assert refused.value.errno == errno.EADDRINUSE
    assert str(refused.value) == (
        f"[Errno {errno.EADDRINUSE}] Cannot serve on 127.0.0.1, port {port}: Address already in use. "
        "Set KO_PORT to another port.")


def test_the_start_block_needs_no_console(server, monkeypatch):
    served = []

    class Serving:
        log_startup = server_close = lambda self: None
        serve_forever = lambda self: served.append(server.port)

    monkeypatch.setenv("KO_PORT", "5200")
    monkeypatch.setattr(sys, "stdout", None)
    monkeypatch.setattr("werkzeug.serving.make_server", lambda *_, **__: Serving())
    server._start_block()
    assert served == [5200]


def test_the_start_block_serves_over_a_socket(start):
    # With port 0 the system picks a free one, which the framework prints.
    process = start("import server; server._start_block()", KO_PORT="0")
    address = first_match(process, r"http://127\.0\.0\.1:\d+")

    request = urllib.request.Request(f"{address}/api/lang", b'{"lang": "zh-TW"}', {"Origin": "http://localhost:5173"})
    with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request, timeout=120) as answer:
        assert answer.headers["Access-Control-Allow-Origin"] == "http://localhost:5173"
        assert json.load(answer) == {"success": True, "message": "OK", "data": {"lang": "zh-TW"}}


def connection_refused(address):
    try:
        socket.create_connection(address, timeout=5).close()
        return False
    except ConnectionRefusedError:
        return True


@pytest.mark.parametrize("stop", [signal.SIGTERM, signal.SIGINT], ids=["SIGTERM", "SIGINT"])
def test_a_stop_answers_the_requests_under_way_then_exits(start, tmp_path, stop):
    # The refresh of the tuning holds it until the test has seen the server refuse new connections.
    released = tmp_path / "released"
    process = start(
        f"""
import pathlib, time, server

def refresh(*_):
    print("refresh begun", flush=True)
    deadline = time.monotonic() + 60
    while not pathlib.Path({str(released)!r}).exists():
        if time.monotonic() > deadline:
            raise TimeoutError("the test released no refresh in 60 s")
        time.sleep(0.01)
    return True, "refreshed"

server._four.use_settings_now = refresh
server._start_block()
print("the start block returned", flush=True)
""",
        KO_PORT="0",
    )
    host, port = first_match(process, r"http://127\.0\.0\.1:\d+").removeprefix("http://").split(":")
    address = (host, int(port))
    answers = concurrent.futures.ThreadPoolExecutor(1)
    body = json.dumps({"guid": "{6B2F1C40-8D3A-4E57-9A10-3C5D7E9F1A2B}", "profile": "stability"}).encode()
    request = urllib.request.Request(f"http://{host}:{port}/api/profiles/apply", body)
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    answer = answers.submit(lambda: json.load(opener.open(request, timeout=120)))
    first_match(process, "refresh begun")

    process.send_signal(stop)
    first_match(process, "stopping")
    deadline = time.monotonic() + 60
    while not connection_refused(address):
        assert time.monotonic() < deadline, "the server still took connections 60 s after it was told to stop"
        time.sleep(0.05)
    assert not answer.done()
    released.touch()

    assert answer.result(timeout=120)["data"]["use_settings_log"] == "refreshed"
    first_match(process, "the start block returned")
    assert process.wait(timeout=120) == 0
    assert json.loads((tmp_path / "KestrovaOptimizer" / "user_settings.json").read_text())["active_profile"] == (
        "-PROFILE_STABILITY-")
    answers.shutdown()


def test_a_connection_that_sends_nothing_does_not_hold_a_stop(start):
    # As a browser's connection made ahead of its requests: it has begun no request, so the stop does not wait for it.
    process = start("import server; server._start_block()", KO_PORT="0")
    host, port = first_match(process, r"http://127\.0\.0\.1:\d+").removeprefix("http://").split(":")
    with socket.create_connection((host, int(port)), timeout=60) as silent:
        # The server takes its connections in the order they came, so once a later one is answered it has this one.
        request = urllib.request.Request(f"http://{host}:{port}/api/lang", b'{"lang": "en-US"}')
        urllib.request.build_opener(urllib.request.ProxyHandler({})).open(request, timeout=60).read()
        process.send_signal(signal.SIGTERM)
        try:
            assert process.wait(timeout=60) == 0
        except subprocess.TimeoutExpired:
            pytest.fail("a connection that sent nothing held the stop for 60 s")
        assert silent.recv(1) == b""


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
    # The object that is slow to end keeps the interpreter ending for a while, and the loop that stands in for the
    # server's wakes up in that while, as the server's does every half second. The interpreter ends the thread there, which must not
    # take the start block's frames down with it.
    process = start(
        """
import sys, threading, time, werkzeug.serving, server

class SlowToEnd:
    def __del__(self, sleep=time.sleep):
        sleep(0.1)

class Serving:
    def log_startup(self):
        pass

    def serve_forever(self):
        serving.set()
        while True:
            time.sleep(0.001)

serving = threading.Event()
werkzeug.serving.make_server = lambda *_, **__: Serving()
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
