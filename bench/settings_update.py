"""An update of the settings file beside a plain write, flush and rename of a file in the same folder.

Both run in one process of their own, on the real disk, so that the module's settings folder is the bench's."""

import json
import os
import subprocess
import sys
import tempfile

from bench.table import ratio_row

ROUNDS, UPDATES = 15, 200

MEASURE = """
import contextlib, io, json, os, sys, time
from statistics import median
import core
rounds, updates = int(sys.argv[1]), int(sys.argv[2])
folder = os.path.dirname(core.SETTINGS_FILE)
record = {"hotkeys": {"profile_stability": "f9"}, "-BACKGROUND_COLOR-": "#aa0000", "APP_LANG": "en-US"}
with contextlib.redirect_stdout(io.StringIO()):
    assert core._save_user_settings(record)
text = json.dumps(record | {"bench": 0}, ensure_ascii=False, indent=2)

def plain():
    start = time.perf_counter()
    for count in range(updates):
        sibling = os.path.join(folder, "plain.json.tmp")
        with open(sibling, "w", encoding="utf-8") as file:
            file.write(text)
            file.flush()
        os.replace(sibling, os.path.join(folder, "plain.json"))
    return (time.perf_counter() - start) * 1000 / updates

def updated():
    start = time.perf_counter()
    with contextlib.redirect_stdout(io.StringIO()):
        for count in range(updates):
            assert core._update_user_settings({"bench": count})
    return (time.perf_counter() - start) * 1000 / updates

measured = [(updated(), plain()) for _ in range(rounds)]
print(json.dumps([median(times) for times in zip(*measured)]))
"""


def rows():
    with tempfile.TemporaryDirectory() as folder:
        environment = {**os.environ, "APPDATA": folder}
        words = [sys.executable, "-c", MEASURE, str(ROUNDS), str(UPDATES)]
        update, plain = json.loads(subprocess.check_output(words, env=environment))
    yield ratio_row("An update of the settings file", update, "a plain write, flush and rename", plain, 4)
