"""The slider plan on the simulated PC, with Google Benchmark."""

import json
import subprocess

from bench.table import ratio_row
from tests.program.driver import ROOT

OPTIONS = ["--benchmark_format=json", "--benchmark_repetitions=9", "--benchmark_min_time=0.2"]


def rows():
    words = [ROOT / "build/python/bench/slider_bench", *OPTIONS, "--benchmark_enable_random_interleaving"]
    runs = json.loads(subprocess.check_output(words))["benchmarks"]
    if errors := {run["error_message"] for run in runs if run.get("error_occurred")}:
        raise RuntimeError(errors)
    medians = {run["name"].partition("/")[0]: run for run in runs if run.get("aggregate_name") == "median"}
    steps, child = medians["slider_steps"], medians["child_process"]
    figure = f"All {steps['steps']:.0f} slider steps, simulated PC"
    yield ratio_row(figure, steps["real_time"], "one child process", child["real_time"], 1)
