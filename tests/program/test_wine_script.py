"""scripts/wine itself: runs that share a kept Windows, and a run that reaches its limit."""

import subprocess
from contextlib import ExitStack

from tests.program.driver import PATIENCE, ROOT, new_pc, wait_for

WINE = ROOT / "scripts" / "wine"


def test_runs_on_one_kept_windows_share_its_wine_server(tmp_path):
    with ExitStack() as first_run:
        first = first_run.enter_context(new_pc("--prefix", tmp_path))
        first.start("notepad.exe")
        wait_for("notepad.exe", lambda: "notepad.exe" in first.programs())
        with new_pc("--prefix", tmp_path) as second:
            # One server knows the programs of both runs, and enforces Windows' file sharing between them.
            assert "notepad.exe" in second.programs()
            with new_pc("--prefix", tmp_path) as third:
                assert "notepad.exe" in third.programs()
            assert "notepad.exe" in first.programs()
            first_run.close()
            # The first run's programs ended with it, and its server stays for the run that still uses it.
            assert "notepad.exe" not in second.programs()
    # The last run to end stopped the server, and took its folder with it.
    assert not (tmp_path / "tmp").exists()


def run_wine(*words):
    return subprocess.run([WINE, *words], capture_output=True, text=True, timeout=PATIENCE)


def test_a_run_that_reaches_its_limit_says_so_and_answers_124():
    run = run_wine("--limit", "1", "sleep", "30")
    assert (run.returncode, run.stderr.splitlines()) == (124, [f"{WINE}: ended the program at its limit of 1 s"])


def test_a_program_that_answers_124_of_itself_is_not_said_to_reach_the_limit():
    run = run_wine("--limit", "30", "sh", "-c", "exit 124")
    assert (run.returncode, run.stderr) == (124, "")


def test_a_private_display_is_named_on_a_line_of_its_own():
    run = run_wine("--xvfb", "--limit", "30", "sh", "-c", 'echo "$DISPLAY"')
    assert run.returncode == 0 and run.stdout.startswith(":")
    assert run.stderr.splitlines() == [f"{WINE}: opened the display {run.stdout.strip()}"]
