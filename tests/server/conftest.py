import json
import pathlib

import pytest


@pytest.fixture
def server(core):
    import server

    return server


@pytest.fixture
def client(server):
    return server.app.test_client()


@pytest.fixture
def api(client):
    """Sends a request, which is a POST when it has members, and gives the data of its success envelope."""

    def send(path, **members):
        answer = client.post(path, json=members) if members else client.get(path)
        assert (answer.status_code, answer.json["success"], answer.json["message"]) == (200, True, "OK")
        return answer.json["data"]

    return send


@pytest.fixture
def refusal(client):
    """Posts the members, and gives the status and the message of the failure envelope."""

    def send(path, **members):
        answer = client.post(path, json=members)
        assert answer.json.keys() == {"success", "message"} and answer.json["success"] is False
        return answer.status_code, answer.json["message"]

    return send


@pytest.fixture
def stored(core):
    """Reads the settings file; None when there is none."""

    def read():
        file = pathlib.Path(core.SETTINGS_FILE)
        return json.loads(file.read_text("utf-8")) if file.exists() else None

    return read


@pytest.fixture
def broken():
    """Stands in for any function, and raises."""

    def fail(*_):
        raise RuntimeError("out of order")

    return fail
