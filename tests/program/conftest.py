import pytest

from tests.program.driver import new_pc


@pytest.fixture
def wine_options():
    """Options of scripts/wine. Parametrize a test with ["--chinese"] for a Chinese Windows."""
    return []


@pytest.fixture
def bare_pc(wine_options):
    """Windows as Wine makes it: no adapters, and Wine's own tools."""
    with new_pc(*wine_options) as pc:
        yield pc
        print(pc.output())


@pytest.fixture
def pc(bare_pc):
    """The simulated PC's adapters, keys and tools on a real registry."""
    bare_pc.simulate()
    return bare_pc
