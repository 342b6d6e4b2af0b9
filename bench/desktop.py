"""The desktop program beside a bare Win32 window, in turns on one Wine with the stand-in tools."""

import json
import os
import re
import subprocess
import time
from contextlib import closing, contextmanager
from pathlib import Path
from statistics import median

from bench.table import Row, ratio_row
from tests.program.driver import BUILD, EXECUTABLE, new_pc, wait_for
from tests.program.screen import Screen

BARE_WINDOW = BUILD / "bench" / "bare_window.exe"
# Of the first profile button, so the program counts as painted only once its controls are.
PAINTED_COLOR = 0x4571EC
STARTS, PROFILES, COUNTED_STARTS = 9, 7, 3
SETTLING_SECONDS, IDLE_SECONDS = 3, 5
EXTRA_MEMORY_LIMIT_MIB = 12.5
# A request in the trace of Wine's server, as distinct from its reply, "0024: open_key() = 0 { ... }".
SERVER_REQUEST = re.compile(rb"^[0-9a-f]{4,}: \w+\( ", re.MULTILINE)


@contextmanager
def painted(pc, screen, program):
    """Gives the program's process, and the milliseconds from its start until it showed."""
    wait_for("an empty screen", lambda: PAINTED_COLOR not in screen.middle_column())
    begun = time.perf_counter()
    process = pc.start(program, KESTROVA_OPTIMIZER_MODE="NORMAL")
    try:
        wait_for("the first paint", lambda: PAINTED_COLOR in screen.middle_column(), pause=0.002)
        yield process, (time.perf_counter() - begun) * 1000
    finally:
        process.kill()
        process.wait()


def first_paint(pc, screen, program):
    with painted(pc, screen, program) as (_, milliseconds):
        time.sleep(1)  # for the tools that it has started to end
        return milliseconds


def cpu_milliseconds(process):
    user, system = Path(f"/proc/{process.pid}/stat").read_text().rpartition(")")[2].split()[11:13]
    return (int(user) + int(system)) * 1000 / os.sysconf("SC_CLK_TCK")


def resident_mib(process):
    return int(Path(f"/proc/{process.pid}/statm").read_text().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20


def at_rest(pc, screen, program):
    """Its resident memory, and the processor time that it uses while nobody touches it."""
    with painted(pc, screen, program) as (process, _):
        time.sleep(SETTLING_SECONDS)
        before = cpu_milliseconds(process)
        time.sleep(IDLE_SECONDS)
        return resident_mib(process), cpu_milliseconds(process) - before


def window_rows(pc, screen):
    programs = (EXECUTABLE, BARE_WINDOW)
    starts = [[first_paint(pc, screen, program) for program in programs] for _ in range(1 + STARTS)]
    paint, bare_paint = map(median, zip(*starts[1:]))  # The first start also warms Wine up.
    yield ratio_row("First paint", paint, "a bare window", bare_paint, 1.6)

    yield broken_settings_row(pc, screen)

    (memory, cpu), (bare_memory, bare_cpu) = (at_rest(pc, screen, program) for program in programs)
    extra = memory - bare_memory
    yield Row("Resident memory", f"{memory:.1f} MiB", f"{bare_memory:.1f} MiB, a bare window", f"{extra:+.1f} MiB",
              f"at most +{EXTRA_MEMORY_LIMIT_MIB} MiB", extra <= EXTRA_MEMORY_LIMIT_MIB)
    yield Row(f"CPU time in {IDLE_SECONDS} s idle", f"{cpu:.0f} ms", f"{bare_cpu:.0f} ms, a bare window",
              f"{cpu - bare_cpu:+.0f} ms", "none", cpu == 0)


def broken_settings_row(pc, screen):
    """The start reads the settings several times: a file that does not load must not make each read wait."""
    folder = pc.path(pc.variable("APPDATA")) / "KestrovaOptimizer"
    folder.mkdir(parents=True, exist_ok=True)
    file, text = folder / "user_settings.json", json.dumps({"-ECN-": True, "APP_LANG": "en-US"}).encode()
    starts = []
    for _ in range(1 + STARTS):
        times = []
        for contents in (b"\xef\xbb\xbf" + text, text):
            file.write_bytes(contents)
            times.append(first_paint(pc, screen, EXECUTABLE))
        starts.append(times)
    file.unlink()
    broken, loading = map(median, zip(*starts[1:]))
    return ratio_row("First paint on settings with a byte order mark", broken, "settings that load", loading, 1.2)


def server_requests(pc, screen, trace, program):
    """How many requests Wine's server had from every process between the program's start and its first paint."""
    wait_for("a quiet server", lambda: quiet(trace))
    begun = trace.stat().st_size
    with painted(pc, screen, program):
        painted_at = trace.stat().st_size
    with trace.open("rb") as file:
        file.seek(begun)
        return len(SERVER_REQUEST.findall(file.read(painted_at - begun)))


def quiet(trace, seconds=0.5):
    size = trace.stat().st_size
    time.sleep(seconds)
    return trace.stat().st_size == size


def requests_row(pc, screen):
    """A count that a busy machine does not move. The server is started anew to trace every request, so this comes
    after the timed figures, which the trace would slow."""
    trace = pc.drive_c.parent / "server.trace"
    pc.run("wineserver", "--kill")
    with trace.open("wb") as output:
        subprocess.run(["wineserver", "--persistent=60", "--debug=1"], env=pc.environment, stderr=output, check=True,
                       timeout=60)
    programs = (EXECUTABLE, BARE_WINDOW)
    for program in programs:  # The first window also starts the desktop's process again.
        first_paint(pc, screen, program)
    counts = [[server_requests(pc, screen, trace, program) for program in programs] for _ in range(COUNTED_STARTS)]
    requests, bare_requests = map(median, zip(*counts))
    ratio = requests / bare_requests
    return Row("Requests of Wine's server to the first paint", f"{requests:.0f}", f"{bare_requests:.0f}, a bare window",
               f"{ratio:.2f} x", "at most 2.5 x", ratio <= 2.5)


def profile_row(pc):
    lines = [pc.run("wine", BUILD / "bench" / "profile_bench.exe") for _ in range(PROFILES)]
    profile, bare = (median(map(float, seconds)) * 1000 for seconds in zip(*map(str.split, lines)))
    return ratio_row("A profile with its refresh", profile, "its commands run bare", bare, 1.1)


def rows():
    with new_pc("--limit", "900") as pc, closing(Screen(pc.environment["DISPLAY"])) as screen:
        pc.simulate()
        # Away from the window: while the pointer rests on a control, Wine polls for its leaving.
        pc.run("xdotool", "mousemove", 0, 0)
        yield from window_rows(pc, screen)
        yield profile_row(pc)
        yield requests_row(pc, screen)
