"""Measures every figure beside its baseline from the same run. A missed target shows in the table, and is no error."""

from bench import backend, desktop, executable, settings, settings_update, sliders
from bench.table import as_markdown

print(as_markdown([row for subject in (desktop, executable, sliders, backend, settings, settings_update) for row in subject.rows()]))
