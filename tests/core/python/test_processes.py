"""The program's processes on one settings file: the window, the backend and the module take turns to write it.

Each writer is a process of its own on the real disk, started with the folder of the test as its APPDATA.
"""

import concurrent.futures
import contextlib
import json
import os
import select
import signal
import subprocess
import sys
import threading
import time

import pytest

# Each writer says it is ready and waits for the others, so that they all write at once.
READY = """
folder = pathlib.Path(os.environ["APPDATA"])
(folder / f"{name}.ready").touch()
deadline = time.monotonic() + 60
while not all((folder / f"{other}.ready").exists() for other in others):
    if time.monotonic() > deadline:
        sys.exit("the other writers did not start")
    time.sleep(0.001)
"""

# Waits until every other writer has started, then updates its own key again and again. After each update answered as
# saved it reads the file back: no other writer touches that key, so the file must hold the value just saved. Its last
# line counts the failed updates and those undone at once. With a scanner, one read and one rename of four are refused.
UPDATER = """
import json, os, pathlib, sys, time
import core
name, updates, scanner, others = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "scanner", sys.argv[4:]
""" + READY + """failed = overwritten = 0
for count in range(updates):
    if scanner and count % 4 == 0:
        core._simulated_pc.hold_files(1, 1)
    if not core._update_user_settings({name: count}):
        failed += 1
    elif core._load_user_settings().get(name) != count:
        overwritten += 1
print(json.dumps({"failed": failed, "overwritten": overwritten}))
"""

# As the window does: loads, changes its own key, and saves the whole of it, again and again beside the updaters. After
# each save answered as saved it reads the file back: the updaters may not undo a whole save that was answered so.
WHOLE_SAVER = """
import json, os, pathlib, sys, time
import core
name, saves, others = sys.argv[1], int(sys.argv[2]), sys.argv[4:]
""" + READY + """failed = overwritten = 0
for count in range(saves):
    settings = core._load_user_settings()
    settings[name] = count
    if not core._save_user_settings(settings):
        failed += 1
    elif core._load_user_settings().get(name) != count:
        overwritten += 1
print(json.dumps({"failed": failed, "overwritten": overwritten}))
"""

# Takes the program's turn, says so, and keeps it until it is killed: its load, which runs in the turn, never ends.
HOLDER = """
import time
import core
def never_ends():
    print("holding the turn", flush=True)
    time.sleep(600)
core._load_user_settings = never_ends
core._update_user_settings({"held": 1})
"""


# Saves the file in place, as many editors and sync tools do: it writes the first half of the record, says so, and
# writes the rest a moment later.
IN_PLACE = """
import sys, time
path, record = sys.argv[1], sys.argv[2]
with open(path, "w", encoding="utf-8") as file:
    file.write(record[:len(record) // 2])
    file.flush()
    print("half written", flush=True)
    time.sleep(0.2)
    file.write(record[len(record) // 2:])
"""

# Saves the file in place again and again, as an editor that the player left open may: it empties the file, writes the
# first half, writes the rest 20 ms later, and rests a moment, until it is ended.
EDITOR = """
import sys, time
path, record = sys.argv[1], sys.argv[2]
print("saving", flush=True)
while True:
    with open(path, "w", encoding="utf-8") as file:
        file.write(record[:len(record) // 2])
        file.flush()
        time.sleep(0.02)
        file.write(record[len(record) // 2:])
    time.sleep(0.01)
"""

# Keeps many files open, as the programs of a busy host do, until it is ended.
OPENER = """
import os, resource, sys, time
count = int(sys.argv[1])
hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
resource.setrlimit(resource.RLIMIT_NOFILE, (count + 100, max(hard, count + 100)))
held = [open(os.devnull) for _ in range(count)]
print("open", flush=True)
time.sleep(600)
"""


def stored(core):
    with open(core.SETTINGS_FILE, encoding="utf-8") as file:
        return json.load(file)


def start(tmp_path, source, *arguments):
    environment = {**os.environ, "APPDATA": str(tmp_path), "PYTHONIOENCODING": "utf-8"}
    environment.pop("KESTROVA_OPTIMIZER_LANG", None)
    return subprocess.Popen([sys.executable, "-c", source, *arguments], env=environment, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, encoding="utf-8")


def wait_for_line(process, line, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        ready, _, _ = select.select([process.stdout], [], [], max(0, deadline - time.monotonic()))
        assert ready, f"no line {line!r} in {seconds} s"
        read = process.stdout.readline()
        assert read, f"the process ended without the line {line!r}"
        if read.rstrip("\n") == line:
            return


class LockDeleter:
    """Another program that deletes the lock file again and again while the writers run."""

    def __init__(self, path):
        self.path, self.stopped, self.deletions = path, threading.Event(), 0
        self.thread = threading.Thread(target=self.run)

    def run(self):
        while not self.stopped.wait(0.001):
            with contextlib.suppress(FileNotFoundError):
                os.unlink(self.path)
                self.deletions += 1

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exception):
        self.stopped.set()
        self.thread.join(timeout=30)
        assert not self.thread.is_alive(), "the deleter did not stop"


@pytest.mark.parametrize("processes, scanner", [(3, "none"), (5, "none"), (3, "scanner"), (3, "lock deleter")])
def test_updates_of_the_programs_processes_are_never_undone_and_never_fail(core, tmp_path, processes, scanner):
    player = {"hotkeys": {"profile_stability": "f9"}, "-BACKGROUND_COLOR-": "#aa0000", "APP_LANG": "en-US"}
    core._save_user_settings(player)
    updates = 150
    names = [f"writer{index}" for index in range(processes)]
    deleter = LockDeleter(core.SETTINGS_FILE + ".lock") if scanner == "lock deleter" else contextlib.nullcontext()
    with deleter:
        writers = [start(tmp_path, UPDATER, name, str(updates), scanner, *(other for other in names if other != name))
                   for name in names]
        wait_for_writers(names, writers)
    if scanner == "lock deleter":
        assert deleter.deletions >= 50, "the lock file was hardly deleted"
    assert stored(core) == player | {name: updates - 1 for name in names}


def wait_for_writers(names, writers):
    try:
        for name, writer in zip(names, writers):
            out, err = writer.communicate(timeout=240)
            assert writer.returncode == 0, f"{name}: {err}"
            failures = [line for line in out.splitlines() if line.startswith(("保存設定失敗", "載入設定失敗"))]
            assert json.loads(out.splitlines()[-1]) == {"failed": 0, "overwritten": 0}, f"{name}: {failures}"
    finally:
        # A writer that is still there once another has failed is ended, by its own id.
        for writer in writers:
            if writer.poll() is None:
                writer.kill()
                writer.communicate(timeout=30)


def test_whole_saves_beside_updates_are_never_undone_and_the_updates_never_fail(core, tmp_path):
    player = {"hotkeys": {"profile_stability": "f9"}, "APP_LANG": "en-US"}
    core._save_user_settings(player)
    rounds = 300
    roles = {"window": WHOLE_SAVER, "backend": UPDATER, "module": UPDATER}
    writers = {name: start(tmp_path, source, name, str(rounds), "none", *(other for other in roles if other != name))
               for name, source in roles.items()}
    try:
        # Each is read all along: one whose output is not read would stop in its turn, and hold up the others.
        with concurrent.futures.ThreadPoolExecutor(len(writers)) as pool:
            outputs = {name: pool.submit(writer.communicate, timeout=240) for name, writer in writers.items()}
        results = {}
        for name, writer in writers.items():
            out, err = outputs[name].result()
            assert writer.returncode == 0, f"{name}: {err}"
            results[name] = json.loads(out.splitlines()[-1])
    finally:
        for writer in writers.values():
            if writer.poll() is None:
                writer.kill()
                writer.communicate(timeout=30)
    # The last whole save over a good load wins, so an update may be undone by the window; never the other way round.
    assert results["window"] == {"failed": 0, "overwritten": 0}
    assert results["backend"]["failed"] == results["module"]["failed"] == 0
    assert stored(core)["window"] == rounds - 1


def test_a_writer_that_is_killed_in_its_turn_leaves_no_lock(core, tmp_path, capsys):
    core._save_user_settings({"player": 1})
    holder = start(tmp_path, HOLDER)
    try:
        wait_for_line(holder, "holding the turn")
        # The others wait for it, for a few seconds, and then fail with their line rather than save out of turn.
        assert core._update_user_settings({"mine": 1}) is False
        assert "保存設定失敗: another process of this program kept the settings file for too long" in (
            capsys.readouterr().out.splitlines())
    finally:
        holder.send_signal(signal.SIGKILL)
        holder.communicate(timeout=30)
    # The system freed its lock with the process.
    assert core._update_user_settings({"mine": 1}) is True
    assert stored(core) == {"player": 1, "mine": 1}


def test_a_load_waits_for_another_program_that_saves_in_place(core, tmp_path):
    core._save_user_settings({"player": 1})
    record = {"player": 2, "hotkeys": {"profile_stability": "f9"}}
    writer = start(tmp_path, IN_PLACE, core.SETTINGS_FILE, json.dumps(record))
    try:
        wait_for_line(writer, "half written")
        assert core._load_settings_with_outcome() == (record, "loaded")
    finally:
        writer.communicate(timeout=30)
    assert writer.returncode == 0


# Off Windows, the look for a writer of the file is a look at every process's open files, which takes a while on a busy
# host: an editor may start or finish a save in place meanwhile. No half-written version may count as broken.
def test_an_editor_saving_in_place_on_a_busy_host_is_never_read_as_broken(core, tmp_path):
    record = {"player": 2, "hotkeys": {"profile_stability": "f9"}, "-INTERFACE-": "乙太網路", "APP_LANG": "en-US"}
    core._save_user_settings(record)
    others = [subprocess.Popen(["sleep", "300"]) for _ in range(500)]
    try:
        others.append(start(tmp_path, OPENER, "2000"))
        wait_for_line(others[-1], "open")
        others.append(start(tmp_path, EDITOR, core.SETTINGS_FILE, json.dumps(record, ensure_ascii=False)))
        wait_for_line(others[-1], "saving")
        outcomes = [core._load_settings_with_outcome() for _ in range(30)]
    finally:
        for process in others:
            process.kill()
            process.wait(timeout=30)
    assert [outcome for outcome in outcomes if outcome != (record, "loaded")] == []
