"""A load of a large settings file through `core`, beside Python's `json` on the same bytes and beside a smaller file.

The figures come from a process of their own, whose `core` keeps its settings in a folder that is deleted afterwards.
"""

import contextlib
import io
import json
import os
import subprocess
import sys
import tempfile
from statistics import median
from timeit import timeit

from bench.table import ratio_row

LARGE, SMALL, HALF = 200_000, 40_000, 20_000
ROUNDS = 5


def settings_text(keys):
    """As the program writes its file: indented, one member a line."""
    values = [True, 50.0, "javaw.exe", 0]
    return json.dumps({f"-KEY_{i}-": values[i % len(values)] for i in range(keys)}, indent=2).replace("\n", "\r\n")


def milliseconds(work):
    return median(timeit(work, number=1) for _ in range(ROUNDS)) * 1000


def measure():
    """In the process of its own: the milliseconds of each load, as JSON on standard output."""
    with contextlib.redirect_stdout(io.StringIO()):
        import core

        def load(keys):
            text = settings_text(keys)
            with open(core.SETTINGS_FILE, "w", encoding="utf-8", newline="") as file:
                file.write(text)
            assert len(core._load_user_settings()) == keys
            return milliseconds(core._load_user_settings), milliseconds(lambda: json.loads(text))

        figures = {keys: load(keys) for keys in (LARGE, SMALL, HALF)}
    print(json.dumps(figures))


def rows():
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "KestrovaOptimizer"))
        environment = {**os.environ, "APPDATA": folder}
        words = [sys.executable, "-c", "from bench.settings import measure; measure()"]
        figures = json.loads(subprocess.check_output(words, env=environment))
    (large, python_large), (small, _), (half, _) = (figures[str(keys)] for keys in (LARGE, SMALL, HALF))
    yield ratio_row(f"Load of {LARGE:,} settings keys", large, "Python's json.loads", python_large, 10)
    yield ratio_row(f"Load of {SMALL:,} settings keys", small, f"{HALF:,} keys", half, 2.5)
