"""GET /api/status beside a bare Flask route, both through Flask's test client in this process."""

import contextlib
import io
import os
import tempfile
from statistics import median
from timeit import timeit

import flask

from bench.table import ratio_row

PATH = "/api/status"
ROUNDS, REQUESTS = 41, 200


def load_backend():
    """The player's own settings stay unread, and the lines of the start stay out of the table."""
    with tempfile.TemporaryDirectory() as folder, contextlib.redirect_stdout(io.StringIO()):
        os.environ["APPDATA"] = folder
        import server
    return server.app


def bare_application(answer):
    app = flask.Flask("bare")
    app.add_url_rule(PATH, "status", lambda: flask.jsonify(answer))
    return app


def milliseconds_per_request(client):
    assert client.get(PATH).status_code == 200
    return timeit(lambda: client.get(PATH), number=REQUESTS) * 1000 / REQUESTS


def rows():
    ours = load_backend().test_client()
    bare = bare_application(ours.get(PATH).get_json()).test_client()
    rounds = [(milliseconds_per_request(ours), milliseconds_per_request(bare)) for _ in range(ROUNDS)]
    measured, baseline = map(median, zip(*rounds))
    yield ratio_row(f"GET {PATH}", measured, "a bare Flask route", baseline, 1.25)
