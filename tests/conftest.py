import os
import pathlib

import pytest


@pytest.fixture
def core(monkeypatch, tmp_path):
    """The process's one `core`, as other modules find it, on a fresh simulated PC and without settings."""
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("KESTROVA_OPTIMIZER_LANG", raising=False)
    import core

    core._simulated_pc.reset()
    core.SETTINGS_DIR = str(tmp_path / "KestrovaOptimizer")
    core.SETTINGS_FILE = str(tmp_path / "KestrovaOptimizer" / "user_settings.json")
    core.APP_LANG = "en-US"
    return core


@pytest.fixture
def pc(core):
    return core._simulated_pc


@pytest.fixture
def guid(core):
    """Of the wired adapter."""
    return next(iter(core.find_network_interfaces().values()))


ROOT = pathlib.Path(__file__).resolve().parent.parent


@pytest.fixture
def expect_fixture():
    """Compares a text with the file checked in at a path from the project's root. Where KESTROVA_FIXTURES_OUT names
    a folder, the text is also written there under the same path, for `make fixtures` to copy; the checked-in file
    itself is never written."""

    def compare(path, actual):
        out = os.environ.get("KESTROVA_FIXTURES_OUT")
        if out:
            written = pathlib.Path(out, path)
            written.parent.mkdir(parents=True, exist_ok=True)
            written.write_bytes(actual.encode("utf-8"))
        file = ROOT / path
        assert file.exists(), f"No fixture at {path}: `make fixtures` writes it."
        assert actual == file.read_bytes().decode("utf-8"), f"The text differs from {path}; `make fixtures` rewrites it."

    return compare
