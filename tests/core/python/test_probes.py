"""The clients behind the network probes."""

import http.server
import threading
from unittest import mock

import pytest


@pytest.fixture
def site(monkeypatch):
    """Serves 100,000 bytes at /body, and leads there from /moved."""

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            server.agents.append(self.headers["User-Agent"])
            self.send_response({"/body": 200, "/moved": 302}.get(self.path, 404))
            self.send_header("Location", "/body")
            self.end_headers()
            self.wfile.write(bytes(100_000 if self.path == "/body" else 0))

    monkeypatch.setenv("no_proxy", "127.0.0.1")
    with http.server.HTTPServer(("127.0.0.1", 0), Handler) as server:
        server.agents, server.url = [], f"http://127.0.0.1:{server.server_port}"
        threading.Thread(target=server.serve_forever, args=[0.01]).start()
        yield server
        server.shutdown()


def test_a_download_is_counted_and_timed(core, site):
    result = core._measure_download_speed(site.url + "/moved")
    assert list(result) == ["down_mbps", "bytes", "elapsed", "url"] and result["bytes"] == 100_000
    assert 0 < result["down_mbps"] < 100_000, "two requests take longer than 8 microseconds"
    assert site.agents[0].startswith("Mozilla/5.0 (Windows NT")

    assert core._measure_download_speed(site.url + "/missing") == {
        "down_mbps": None, "error": "HTTP Error 404: Not Found", "url": site.url + "/missing"}


def test_game_latency_asks_the_client_that_is_bound_now(core, capsys):
    assert core.measure_game_latency("127.0.0.1", 1)["protocol"] == "ICMP Ping"

    core.JavaServer = mock.Mock()
    status = core.JavaServer.lookup.return_value.status
    status.side_effect = [mock.Mock(latency=20), TimeoutError("too late"), mock.Mock(latency=30.0)]
    result = core.measure_game_latency("game.example", 3, timeout=2)

    core.JavaServer.lookup.assert_called_once_with("game.example")
    status.assert_called_with(timeout=2.0)
    assert (result["avg_ms"], result["successful"]) == (25.0, 2)
    assert "[Ping Error] too late\n" in capsys.readouterr().out

    status.side_effect = KeyboardInterrupt
    with pytest.raises(KeyboardInterrupt):
        core.measure_game_latency()


def test_the_speed_test_server_is_pinged_without_its_port(core, pc):
    core.speedtest = mock.Mock()
    client = core.speedtest.Speedtest.return_value
    client.results.server = {"host": "speed.example:8080"}
    client.results.dict.return_value = {"download": 93_456_000}

    assert core.measure_network_profile("game.example", 2)["down_mbps"] == 93.46
    assert client.mock_calls[:2] == [mock.call.get_best_server(), mock.call.download(threads=4)]
    assert pc.commands() == [["ping", "-4", "speed.example", "-n", "2", "-w", "5000"]]
