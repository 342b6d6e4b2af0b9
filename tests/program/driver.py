"""Works a Windows program under Wine as its user would, with the mouse and the keyboard."""

import json
import os
import select
import subprocess
import sys
import time
from contextlib import contextmanager
from pathlib import Path
from types import SimpleNamespace

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "windows"
EXECUTABLE = BUILD / "KestrovaOptimizer.exe"
PATIENCE = 60  # seconds; a loaded machine is slow
# The first run of scripts/wine boots the Windows that later runs clone, and allows that minutes.
BOOT_PATIENCE = 180


def wait_for(what, probe, pause=0.05):
    """Gives the probe's first true answer."""
    deadline = time.monotonic() + PATIENCE
    while not (answer := probe()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited in vain for {what}")
        time.sleep(pause)
    return answer


def first_line(stream, what, patience=PATIENCE):
    """Gives the first line that the stream brings, once it has come whole."""
    deadline = time.monotonic() + patience
    text = b""
    while b"\n" not in text:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise TimeoutError(f"waited in vain for {what}, which began {text!r}")
        if not (chunk := os.read(stream.fileno(), 65536)):
            raise EOFError(f"the stream ended before {what}, which began {text!r}")
        text += chunk
    return text.partition(b"\n")[0].decode()


class Window:
    """One look at a window. It and each of its `controls` have an id, kind, text, enabled, checked and bounds."""

    def __init__(self, controls, **own):
        self.__dict__.update(own)
        self.controls = [SimpleNamespace(**control) for control in controls]

    def __repr__(self):
        return f"{self.text!r}: {[control.text for control in self.controls]}"

    def shows(self, text):
        return any(text in item.text for item in [self, *self.controls])

    def of_kind(self, kind):
        """By window class, such as "Edit"."""
        return [control for control in self.controls if control.kind.lower() == kind.lower()]

    def button(self, label):
        """The push button or check box with this label, or None."""
        return next((control for control in self.of_kind("Button") if control.text == label), None)


class Pc:
    """A Windows of its own, with its own display."""

    def __init__(self, environment):
        self.environment = environment
        self.drive_c = Path(environment["WINEPREFIX"]) / "drive_c"
        self.log = self.drive_c.parent / "output.log"

    def run(self, *words):
        """Runs a command of this machine, such as `wine` or `xdotool`, to its end and gives its output."""
        words = [str(word) for word in words]
        # Not a pipe, which the services that Wine starts would hold open.
        with open(self.drive_c.parent / "answer", "w+", encoding="utf-8", errors="replace") as answer:
            subprocess.run(words, env=self.environment, stdout=answer, check=True, timeout=PATIENCE)
            answer.seek(0)
            return answer.read()

    def simulate(self):
        """Gives this Windows the simulated PC's adapters, keys and tools."""
        self.run("wine", BUILD / "wine-only" / "stand_ins.exe")

    def start(self, program=EXECUTABLE, *arguments, **variables):
        """Starts a program with these variables set. What it prints goes to `output`."""
        with self.log.open("ab") as log:
            words = ["wine", program, *arguments]
            return subprocess.Popen(words, env=self.environment | variables, stdout=log, stderr=log)

    def output(self):
        return self.log.read_text(encoding="utf-8", errors="replace") if self.log.exists() else ""

    def path(self, windows_path):
        """Where a file of drive C lies on this machine."""
        return self.drive_c / windows_path.removeprefix("C:\\").replace("\\", "/")

    def variable(self, name):
        return self.run("wine", "cmd", "/c", "echo", f"%{name}%").strip()

    def subkeys(self, key):
        """None when the key, written as HKLM\\... or HKCU\\..., is missing."""
        return self._ask("key", key)

    def value(self, key, name):
        return self._ask("value", key, name)

    def windows(self):
        return [Window(**window) for window in self._ask("windows")]

    def programs(self):
        """The file name of each running process, in lower case."""
        return [name.lower() for name in self._ask("programs")]

    def window(self, text):
        """Waits for a window that shows the text, in its title or in a control."""
        return self._await_window(f"the text {text!r}", lambda window: window.shows(text))

    def click(self, label):
        """Waits until a button or check box with this label can be clicked, and clicks it."""

        def offers(window):
            return window.enabled and window.button(label) and window.button(label).enabled

        left, top, right, bottom = self._await_window(f"the button {label!r}", offers).button(label).bounds
        self.run("xdotool", "mousemove", left + min((right - left) // 2, 30), (top + bottom) // 2, "click", 1)

    def press(self, keys):
        """Presses a combination such as "ctrl+alt+1"."""
        self.run("xdotool", "key", keys)

    def set_text(self, control, text):
        assert self._ask("set-text", control.id, text)

    def close(self, window):
        assert self._ask("close", window.id)

    def _await_window(self, what, matches):
        """A window counts once it has come to rest: the window manager may still move one that has just appeared."""
        seen = set()

        def settled():
            window = next(filter(matches, self.windows()), None)
            place = window and (window.id, *window.bounds)
            if place in seen:
                return window
            seen.add(place)
            return None

        try:
            return wait_for(what, settled)
        except TimeoutError as error:
            raise TimeoutError(f"{error} among {self.windows()}") from None

    def _ask(self, *words):
        return json.loads(self.run("wine", BUILD / "wine-only" / "remote.exe", *words))


@contextmanager
def new_pc(*options):
    """A fresh Windows, with options of scripts/wine. Everything that runs on it ends with it."""
    hold = "import json, os, sys; print(json.dumps(dict(os.environ)), flush=True); sys.stdin.read()"
    words = [ROOT / "scripts" / "wine", "--xvfb", "--screen", "1920x1440", *options, sys.executable, "-c", hold]
    session = subprocess.Popen(words, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        yield Pc(json.loads(first_line(session.stdout, "the environment of the new Windows", BOOT_PATIENCE)))
    finally:
        session.stdin.close()
        try:
            session.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            session.kill()
            raise TimeoutError("waited in vain for the new Windows to end") from None
        finally:
            session.stdout.close()
