"""What the desktop program and the installer say to FreeSimpleGUI, call by call, compared whole with the texts in
fixtures/. Each call is shown as it was made, in its order, with its arguments and options as Python writes them; a
window is shown with its options and then its rows, each element with what it was given. `make fixtures` rewrites the
texts."""

import os
import sys

import pytest


@pytest.fixture
def core(load_core, sg, keyboard):
    return load_core(FreeSimpleGUI=sg, keyboard=keyboard)


def is_layout(value):
    return isinstance(value, list) and all(isinstance(row, list) for row in value)


def call_text(call, indent):
    """The call on one line, and below it the rows of each layout that it was given."""
    words = ["<the rows below>" if is_layout(arg) else repr(arg) for arg in call.args]
    words += [f"{name}={value!r}" for name, value in call.options.items()]
    text = f"{indent}{call.name}({', '.join(words)})\n"
    for arg in call.args:
        if is_layout(arg):
            text += rows_text(arg, indent + "    ")
    return text


def rows_text(layout, indent):
    text = ""
    for number, row in enumerate(layout, 1):
        text += f"{indent}row {number}\n" + "".join(call_text(element, indent + "    ") for element in row)
    return text


def elements_in(layout):
    for row in layout:
        for element in row:
            yield element
            for arg in element.args:
                if is_layout(arg):
                    yield from elements_in(arg)


def window_text(window):
    words = [repr(window.title), "<the rows below>"] + [f"{name}={value!r}" for name, value in window.options.items()]
    return f"Window({', '.join(words)})\n" + rows_text(window.layout, "    ")


def calls_text(sg, run):
    """Runs `run` and gives every call that it made of `sg` in its order, a window's `close` among them. Each element
    must stand in a window."""
    # Where each window was opened or closed among the calls, and its text there.
    events = []
    open_window = sg.Window

    def opening(*args, **options):
        window = open_window(*args, **options)
        close = window.close

        def closing():
            events.append((len(sg.calls), f"Window({window.title!r}).close()\n"))
            close()

        window.close = closing
        events.append((len(sg.calls), window))
        return window

    sg.Window = opening
    run()

    laid_out = [id(element) for window in sg.windows for element in elements_in(window.layout)]
    made = [id(call) for call in sg.calls if call.name[0].isupper()]
    assert sorted(laid_out) == sorted(made), "an element was made that no window holds, or one twice"

    text = ""
    for position, call in enumerate(sg.calls + [None]):
        for place, event in events:
            if place == position:
                text += event if isinstance(event, str) else window_text(event)
        if call is not None and not call.name[0].isupper():
            text += call_text(call, "")
    return text


def without_machine_paths(text, core, tmp_path):
    return text.replace(os.path.dirname(core.__file__), "<modules>").replace(str(tmp_path), "<tmp>")


def test_the_main_window_makes_the_calls_of_its_fixture(core, sg, tmp_path, expect_fixture):
    text = calls_text(sg, core.main)
    expect_fixture("tests/core/python/fixtures/main_window.sg.txt", without_machine_paths(text, core, tmp_path))


def test_the_installer_makes_the_calls_of_its_fixture(load_core, sg, monkeypatch, tmp_path, expect_fixture):
    monkeypatch.setattr(sys, "frozen", True, raising=False)
    monkeypatch.setattr(sys, "executable", str(tmp_path / "setup.exe"))
    (tmp_path / "setup.exe").write_bytes(b"MZ")
    core = load_core(FreeSimpleGUI=sg)
    core._simulated_pc.reset()
    # Without the launch, whose thread would outlive the test.
    choices = {"-INSTALL_PATH-": core.INSTALL_DIR, "-CREATE_DESKTOP_SHORTCUT-": True, "-CREATE_START_MENU-": True,
               "-LAUNCH_AFTER_INSTALL-": False}
    sg.script = [("-EN-", {}), ("-BROWSE-", dict(choices)), ("-INSTALL-", dict(choices))]

    text = calls_text(sg, core.main_installer)
    assert sg.script == []
    expect_fixture("tests/core/python/fixtures/main_installer.sg.txt", without_machine_paths(text, core, tmp_path))
