"""scripts/wine itself."""

import subprocess

from tests.program.driver import PATIENCE, ROOT

WINE = ROOT / "scripts" / "wine"


def run_wine(*words):
    return subprocess.run([WINE, *words], capture_output=True, text=True, timeout=PATIENCE)


def test_a_run_that_reaches_its_limit_says_so_and_answers_124():
    run = run_wine("--limit", "1", "sleep", "30")
    assert (run.returncode, run.stderr.splitlines()) == (124, [f"{WINE}: ended the program at its limit of 1 s"])


def test_a_program_that_answers_124_of_itself_is_not_said_to_reach_the_limit():
    run = run_wine("--limit", "30", "sh", "-c", "exit 124")
    assert (run.returncode, run.stderr) == (124, "")
