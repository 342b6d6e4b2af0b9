"""The one table that `make bench` prints."""

from typing import NamedTuple


class Row(NamedTuple):
    figure: str
    measured: str
    baseline: str
    comparison: str
    target: str
    met: bool


def ratio_row(figure, milliseconds, baseline, baseline_milliseconds, limit):
    ratio = milliseconds / baseline_milliseconds
    measured, base = f"{milliseconds:.4g} ms", f"{baseline_milliseconds:.4g} ms, {baseline}"
    return Row(figure, measured, base, f"{ratio:.2f} x", f"at most {limit} x", ratio <= limit)


def as_markdown(rows):
    header = [name.capitalize() for name in Row._fields]
    body = [[*row[:-1], "yes" if row.met else "NO"] for row in rows]
    widths = [max(map(len, column)) for column in zip(header, *body)]
    lines = [header, ["-" * width for width in widths], *body]
    return "\n".join("| " + " | ".join(map(str.ljust, line, widths)) + " |" for line in lines)
