"""Every test loads a `core` of its own, with a fresh simulated PC and its settings in a temporary folder."""

import importlib
import queue
import sys
import types

import pytest

OPTIONAL_PACKAGES = ["FreeSimpleGUI", "PIL", "mcstatus", "keyboard", "speedtest"]


@pytest.fixture
def load_core(monkeypatch, tmp_path):
    """Loads the module with the given stand-ins for its optional packages, and without the others."""
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.setenv("KESTROVA_OPTIMIZER_MODE", "NORMAL")
    monkeypatch.delenv("KESTROVA_OPTIMIZER_LANG", raising=False)

    def load(**packages):
        for name in OPTIONAL_PACKAGES:
            monkeypatch.setitem(sys.modules, name, packages.get(name))
            if packages.get(name) == "from the path":
                del sys.modules[name]
        monkeypatch.setitem(sys.modules, "core", None)
        del sys.modules["core"]
        return importlib.import_module("core")

    return load


@pytest.fixture
def core(load_core):
    return load_core()


class Call:
    """An element, or a call of one of the toolkit's functions."""

    def __init__(self, name, args, options):
        self.name, self.args, self.options = name, args, options
        self.updates = []

    def update(self, *args, **options):
        self.updates.append((args, options))


class RecordingWindow:
    """`values` are what the elements hold now, as far as a test changes them."""

    def __init__(self, sg, title, layout, **options):
        self.sg, self.title, self.layout, self.options = sg, title, layout, options
        self.values = {}
        self.posted = queue.Queue()
        self.closed = False

    def __getitem__(self, key):
        return [call for call in self.sg.calls if call.options.get("key") == key][-1]

    def read(self):
        answer = self.sg.script.pop(0) if self.sg.script else RecordingWindow.close_box
        return answer(self) if callable(answer) else answer

    def close_box(self):
        """The answer to the close box, or to Alt+F4. A window that asked for the attempt hears of it with the values,
        and stays open; any other is gone, and so are its values."""
        if self.options.get("enable_close_attempted_event"):
            return self.sg.WINDOW_CLOSE_ATTEMPTED_EVENT, dict(self.values)
        return self.sg.WIN_CLOSED, None

    def write_event_value(self, key, value):
        self.posted.put((key, {key: value}))

    def next_posted(self):
        try:
            return self.posted.get(timeout=60)
        except queue.Empty:
            pytest.fail("nothing was posted to the window in 60 s")

    def close(self):
        self.closed = True


class RecordingToolkit:
    """Stands in for FreeSimpleGUI. Each read takes an answer from `script`, or a function of the window that gives one."""

    WIN_CLOSED = None
    WINDOW_CLOSE_ATTEMPTED_EVENT = "-WINDOW CLOSE ATTEMPTED-"

    def __init__(self):
        self.calls, self.windows, self.script = [], [], []
        self.results = {"theme_button_color": ("white", "navy")}

    def Window(self, *args, **options):
        self.windows.append(RecordingWindow(self, *args, **options))
        return self.windows[-1]

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)

        def record(*args, **options):
            self.calls.append(Call(name, args, options))
            return self.calls[-1] if name[0].isupper() else self.results.get(name)

        return record

    def called(self, name):
        return [(call.args, call.options) for call in self.calls if call.name == name]


@pytest.fixture
def sg():
    return RecordingToolkit()


@pytest.fixture
def keyboard():
    """Stands in for the package. `hotkeys` holds the callbacks, and a capture gets what is put into `presses`."""
    package = types.SimpleNamespace(hotkeys={}, presses=queue.Queue())
    package.add_hotkey = package.hotkeys.__setitem__
    package.remove_all_hotkeys = package.hotkeys.clear

    def read_hotkey(*, suppress):
        assert suppress is False
        try:
            press = package.presses.get(timeout=60)
        except queue.Empty:
            raise TimeoutError("the test pressed no key in 60 s") from None
        if isinstance(press, Exception):
            raise press
        return press

    package.read_hotkey = read_hotkey
    return package
