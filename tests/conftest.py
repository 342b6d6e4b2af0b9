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
