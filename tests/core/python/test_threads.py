"""The interpreter lock, the engine's locks, and the end of the process.

Each scenario runs in a process of its own, where a deadlock is a timeout and a crash an exit status. It starts in an
empty working folder, which it has to leave empty: the simulated PC writes into APPDATA alone.
"""

import os
import subprocess
import sys
import textwrap

import pytest

# Given to every scenario. A wait ends the process, saying what it waited for, as soon as the thread that was to bring
# it has ended without it, or after 30 s.
WAIT_FOR = """
def wait_for(what, done, worker=None):
    deadline = time.monotonic() + 30
    while not done():
        if worker is not None and not worker.is_alive() or time.monotonic() > deadline:
            sys.__stderr__.write(f"waited in vain for {what}\\n")
            sys.__stderr__.flush()
            os._exit(1)
        time.sleep(0.01)
"""


@pytest.fixture
def run(tmp_path, tmp_path_factory):
    def run_script(source):
        script = "import os, sys, threading, time, types\nimport core\n" + WAIT_FOR + textwrap.dedent(source)
        environment = {**os.environ, "APPDATA": str(tmp_path), "PYTHONIOENCODING": "utf-8"}
        working = tmp_path_factory.mktemp("working")
        ended = subprocess.run([sys.executable, "-c", script], env=environment, cwd=working, capture_output=True,
                               encoding="utf-8", timeout=120)
        assert (ended.returncode, ended.stderr) == (0, ""), ended.stderr
        assert list(working.iterdir()) == []
        return ended.stdout

    return run_script


def test_writers_that_print_under_the_settings_lock_lose_nothing(run):
    run("""
        sys.setswitchinterval(1e-6)
        sys.stdout = types.SimpleNamespace(write=lambda line: time.sleep(0), flush=lambda: None)

        def write(name):
            for count in range(50):
                assert core._update_user_settings({name: count})
                core.APP_LANG = "en-US"

        writers = [threading.Thread(target=write, args=[name]) for name in "abcd"]
        for writer in writers: writer.start()
        wait_for("the writers", lambda: not any(writer.is_alive() for writer in writers))
        assert core._load_user_settings() == dict.fromkeys("abcd", 49)
    """)


def test_listener_lock_is_the_one_that_registration_holds(run):
    run("""
        held = []
        core.keyboard = types.SimpleNamespace(remove_all_hotkeys=lambda: held.append(
            ask_from_another_thread()))
        core.KEYBOARD_AVAILABLE = True

        def ask_from_another_thread():
            answers = []
            asker = threading.Thread(target=lambda: answers.append(core.listener_lock.acquire(timeout=0.01)))
            asker.start()
            asker.join()
            return answers

        with core.listener_lock:
            registration = threading.Thread(target=core.update_hotkey_listener)
            registration.start()
            registration.join(0.05)
            assert held == [] and core.listener_lock.locked() and not core.listener_lock.acquire(False)
        wait_for("the registration", lambda: not registration.is_alive())
        assert held == [[False]] and not core.listener_lock.locked()
    """)


def test_daemon_threads_in_the_engine_do_not_crash_the_exit(run):
    run("""
        def repeat(work):
            started = threading.Event()

            def loop():
                while True:
                    work()
                    started.set()

            worker = threading.Thread(target=loop, daemon=True)
            worker.start()
            wait_for(f"a first run of {work}", started.is_set, worker)

        class SlowToEnd:
            def __del__(self, sleep=time.sleep):
                sleep(0.1)

        sys.stdout = types.SimpleNamespace(write=lambda line: time.sleep(0), flush=lambda: None)
        sys.lingering = SlowToEnd()
        repeat(lambda: core.set_sack(True))
        repeat(core._load_user_settings)
        repeat(lambda: core._apply_settings([(time.sleep, [0.001], "")]))
    """)


def test_a_hot_swap_is_finished_before_the_process_ends(run):
    assert "網路狀態刷新完成" in run("""
        begun, output = threading.Event(), sys.stdout

        def write(line):
            begun.set()
            time.sleep(0.02)
            output.write(line)

        sys.stdout = types.SimpleNamespace(write=write, flush=output.flush)
        core.CURRENT_SELECTED_GUID = next(iter(core.find_network_interfaces().values()))
        swap = threading.Thread(target=core.execute_hot_swap, args=["profile_stability", None], daemon=True)
        swap.start()
        wait_for("the first line of the hot swap", begun.is_set, swap)
    """)


def test_a_capture_that_never_ends_holds_up_neither_the_editor_nor_the_exit(run):
    run("""
        from unittest import mock

        waiting = threading.Event()
        core.keyboard = mock.Mock(read_hotkey=lambda suppress: (waiting.set(), threading.Event().wait()))
        core.KEYBOARD_AVAILABLE = True
        core.sg = mock.MagicMock(WIN_CLOSED=None)

        def events():
            yield "-SET_KEY_BTN-", {}
            wait_for("the capture", waiting.is_set)
            yield None, None

        core.sg.Window().read.side_effect = events()
        core.open_hotkey_window("black", "gray", None)
    """)


def test_the_installed_copy_is_started_before_the_process_ends(run, tmp_path):
    (tmp_path / "setup.exe").write_bytes(b"MZ")
    assert "Launch success" in run("""
        import os
        from unittest import mock

        def write(line, output=sys.stdout):
            if threading.current_thread() is not threading.main_thread(): time.sleep(0.1)
            output.write(line)

        disk = os.environ["APPDATA"]
        sys.stdout = types.SimpleNamespace(write=write, flush=sys.stdout.flush)
        sys.frozen, sys.executable = True, disk + "/setup.exe"
        choices = {"-INSTALL_PATH-": disk + "/installed", "-CREATE_DESKTOP_SHORTCUT-": False,
                   "-CREATE_START_MENU-": False, "-LAUNCH_AFTER_INSTALL-": True}
        core.sg = mock.MagicMock(WIN_CLOSED=None)
        core.sg.Window().read.side_effect = [("-EN-", {}), ("-INSTALL-", choices)]
        core.main_installer()
    """)


def test_a_list_that_runs_itself_does_not_exhaust_the_stack(run):
    run("""
        operations = []
        operations.append((core._apply_settings, [operations], "again"))
        assert len(core._apply_settings(operations)) == 1
        assert core._apply_settings([]) == []
    """)


def test_an_exit_raised_on_a_thread_of_the_engine_does_not_abort(run):
    run("""
        from unittest import mock

        posted = threading.Event()
        core.keyboard = mock.Mock(read_hotkey=lambda suppress: "f1")
        core.KEYBOARD_AVAILABLE = True
        core.sg = mock.MagicMock(WIN_CLOSED=None)
        core.sg.Window().write_event_value = lambda key, value: (posted.set(), sys.exit(1))

        def events():
            yield "-SET_KEY_BTN-", {}
            wait_for("the captured key", posted.is_set)
            yield None, None

        core.sg.Window().read.side_effect = events()
        core.open_hotkey_window("black", "gray", None)
    """)
