"""The file that a player downloads."""

import re
import subprocess

from bench.desktop import BARE_WINDOW
from bench.table import Row
from tests.program.driver import EXECUTABLE

SIZE_LIMIT_MB = 4
WINDOWS_OWN = {"advapi32", "comctl32", "gdi32", "kernel32", "msvcrt", "ole32", "shell32", "user32", "ws2_32"}


def imports(program):
    headers = subprocess.check_output(["x86_64-w64-mingw32-objdump", "--private-headers", program], text=True)
    return set(re.findall(r"dll name: (\S+)\.dll", headers.lower()))


def rows():
    size, bare_size = (program.stat().st_size / 1e6 for program in (EXECUTABLE, BARE_WINDOW))
    yield Row("File size", f"{size:.2f} MB", f"{bare_size:.2f} MB, a bare window", f"{size - bare_size:+.2f} MB",
              f"at most {SIZE_LIMIT_MB} MB in all", size <= SIZE_LIMIT_MB)

    ours = imports(EXECUTABLE)
    foreign = sorted(ours - WINDOWS_OWN)
    yield Row("Imported libraries", str(len(ours)), f"{len(imports(BARE_WINDOW))}, a bare window",
              "foreign: " + (", ".join(foreign) or "none"), "only Windows' own", bool(ours) and not foreign)
