"""What holds for every route: origins, bodies, envelopes, and requests side by side."""

import concurrent.futures
import http.client
import json
import threading

import pytest
import werkzeug.serving

ALLOW_ORIGIN = "Access-Control-Allow-Origin"

MEMBERS = {
    "/api/lang": ["lang"],
    "/api/check-status": ["guid", "interface_name"],
    "/api/profiles/apply": ["guid", "interface_name", "auto_kick", "profile"],
    "/api/settings/apply-sliders": ["guid", "interface_name", "auto_kick", "delay", "hitreg"],
    "/api/settings/reset": ["guid", "interface_name", "auto_kick"],
    "/api/customize": ["guid", "interface_name", "auto_kick", "ping_ms", "jitter_ms", "loss_pct", "goal"],
    "/api/use-settings": ["guid", "interface_name", "auto_kick"],
    "/api/mtu/detect": ["guid", "target"],
    "/api/settings/user": ["active_profile", "-INTERFACE-"],
}


@pytest.mark.parametrize("origin", ["null", "http://127.0.0.1", "http://127.0.0.1:8080", "http://localhost:5173"])
def test_a_local_origin_is_let_through(client, origin):
    asking = {"Access-Control-Request-Method": "POST", "Access-Control-Request-Headers": "content-type"}
    preflight = client.options("/api/lang", headers={"Origin": origin} | asking)
    assert (preflight.status_code, preflight.headers[ALLOW_ORIGIN]) == (200, origin)
    assert preflight.headers["Access-Control-Allow-Headers"] == "content-type"
    assert "POST" in preflight.headers["Access-Control-Allow-Methods"]

    for body, status in ("{}", 200), ("{", 400), ("[1]", 500):
        answer = client.post("/api/lang", data=body, headers={"Origin": origin})
        assert (answer.status_code, answer.headers.getlist(ALLOW_ORIGIN)) == (status, [origin])
        assert "Origin" in answer.vary


def test_any_other_origin_is_refused_before_anything_happens(client, stored):
    for origin in [
        "http://localhost.evil.example",
        "http://localhost:80.evil.example",
        "http://localhost:80@evil.example",
        "http://127.0.0.10",
        "http://127a0a0a1",
        "http://localhost:",
        "https://localhost",
        "nullable",
        "http://caf\xe9",
        "",
    ]:
        for method, path in ("POST", "/api/lang"), ("OPTIONS", "/api/lang"), ("GET", "/nowhere"):
            answer = client.open(path, method=method, json={}, headers={"Origin": origin})
            assert (answer.status_code, answer.json["success"]) == (403, False), origin
            assert ALLOW_ORIGIN not in answer.headers
    assert stored() is None


def test_the_framework_answers_what_reaches_no_handler(client, pc, stored):
    answers = [(client.get("/api/lang"), 405), (client.get("/api/status/"), 404)]
    for path in MEMBERS:
        answers += [(client.post(path, data=body), 400) for body in ("", "{", b"\xff")]
        if path != "/api/settings/user":
            answers += [(client.post(path, data=body), 500) for body in ("[1]", '"text"', "1", "true")]
    for answer, status in answers:
        assert (answer.status_code, answer.is_json) == (status, False), answer.request.path
    assert pc.commands() == [] and stored() is None


def test_a_false_body_is_an_empty_object_whatever_its_type(client):
    for body in "null", "false", "0", '""', "[]", "{}":
        assert client.post("/api/lang", data=body, content_type="text/plain").json["data"] == {"lang": "zh-TW"}


LIMIT = 1024 * 1024
TOO_LARGE = (413, "Request body too large: the limit is 1048576 bytes")
TOO_DEEP = (400, "Invalid body: it is nested more than 100 levels deep")


def padded(guid, size):
    """A body of the route's members, padded with blanks to `size` bytes."""
    members = f'{{"guid": "{guid}", "profile": "stability", "lang": "en-US", "-RSS-": true}}'
    return members + " " * (size - len(members))


def nested(levels, innermost="1"):
    return '{"guid": 1, "deep": ' + '{"a": ' * (levels - 1) + innermost + "}" * levels


@pytest.mark.parametrize("path", MEMBERS)
def test_a_body_too_large_or_too_deep_is_refused_before_any_work(client, core, pc, stored, guid, path):
    core._save_user_settings({"kept": 1})
    for body, refused in [
        (padded(guid, LIMIT + 1), TOO_LARGE),
        ("[" * 100_000 + "]" * 100_000 + " " * LIMIT, TOO_LARGE),
        (nested(101), TOO_DEEP),
        (nested(100, "[1]"), TOO_DEEP),
        ("[" * 100_000, TOO_DEEP),
    ]:
        answer = client.post(path, data=body, headers={"Origin": "null"})
        assert (answer.status_code, answer.json) == (refused[0], {"success": False, "message": refused[1]})
        assert answer.headers["Access-Control-Allow-Origin"] == "null"
    assert pc.commands() == [] and stored() == {"kept": 1}

    # At the bounds themselves, the body reaches the route.
    answer = client.post(path, data=padded(guid, LIMIT))
    assert answer.status_code != 413
    for body in nested(100), nested(100, "[]"), '{"deep": "' + "[" * 200 + '"}':
        assert client.post(path, data=body).json != {"success": False, "message": TOO_DEEP[1]}


@pytest.fixture
def served(server):
    """The application on a socket of the framework's threaded server, as the start block serves it."""
    serving = werkzeug.serving.make_server("127.0.0.1", 0, server.app, threaded=True)
    thread = threading.Thread(target=serving.serve_forever)
    thread.start()
    yield serving.port
    serving.shutdown()
    serving.server_close()
    thread.join(120)


def chunked_post(port, path, chunks):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
    try:
        connection.request("POST", path, body=iter(chunks), encode_chunked=True)
        answer = connection.getresponse()
        return answer.status, json.loads(answer.read())
    finally:
        connection.close()


def test_a_body_of_no_stated_length_is_read_only_up_to_the_bound(served, stored):
    assert chunked_post(served, "/api/lang", [b'{"lang":', b' "en-US"}']) == (
        200, {"success": True, "message": "OK", "data": {"lang": "en-US"}})
    pieces = [b'{"-RSS-": true, "pad": "', b"x" * (LIMIT - 26), b'"}']
    assert sum(map(len, pieces)) == LIMIT
    assert chunked_post(served, "/api/settings/user", pieces)[0] == 200
    assert stored()["-RSS-"] is True
    assert chunked_post(served, "/api/settings/user", [b"[", b" " * LIMIT, b"]"]) == (
        TOO_LARGE[0], {"success": False, "message": TOO_LARGE[1]})
    assert stored()["-RSS-"] is True


def test_a_client_still_sending_a_body_too_large_gets_its_answer(served, core, stored):
    """Over a socket, whose client sends its whole body before it reads the answer."""
    core._save_user_settings({"kept": 1})
    for size, chunked in (8 * LIMIT, False), (64 * LIMIT, False), (8 * LIMIT, True):
        connection = http.client.HTTPConnection("127.0.0.1", served, timeout=120)
        try:
            body = [b"[", b" " * size, b"]"] if chunked else b" " * size
            connection.request("POST", "/api/settings/user", body=body, headers={"Origin": "null"},
                               encode_chunked=chunked)
            answer = connection.getresponse()
            assert (answer.status, answer.getheader(ALLOW_ORIGIN), json.loads(answer.read())) == (
                TOO_LARGE[0], "null", {"success": False, "message": TOO_LARGE[1]}), (size, chunked)
        finally:
            connection.close()
    assert stored() == {"kept": 1}


def test_a_body_at_the_settings_depth_is_stored_whole(client, core, stored):
    body = '{"deep": ' + '{"a": ' * 98 + "[1]" + "}" * 99
    assert client.post("/api/settings/user", data=body).status_code == 200
    assert stored() == json.loads(body) and core._load_user_settings() == json.loads(body)


def test_a_route_that_needs_an_adapter_asks_for_it_first(refusal, pc):
    for path in MEMBERS.keys() - {"/api/lang", "/api/mtu/detect", "/api/settings/user"}:
        for members in {}, {"guid": ""}, {"guid": None}, {"guid": []}:
            assert refusal(path, **members) == (400, "Missing guid")
    assert pc.commands() == []


@pytest.mark.parametrize("path", MEMBERS)
def test_hostile_members_get_an_answer_and_leave_the_settings_whole(client, core, stored, guid, path):
    deep = ["[" * depth + "]" * depth for depth in (500, 200_000)]
    numbers = ["-1", "1e308", "1e999", "NaN", "9" * 400, "9" * 5000]
    texts = [r'"\ud800"', r'"a\u0000b"', r'''"'; exit \" $(x) \u2019"''', '"' + "x" * 100_000 + '"']
    for name in MEMBERS[path]:
        for value in ["null", "true", "[1]", '{"a": {}}', *deep, *numbers, *texts]:
            core._save_user_settings({"active_profile": "custom"})
            answer = client.post(path, data=f'{{"guid": "{guid}", "profile": "stability", "{name}": {value}}}')
            assert answer.status_code in (200, 400, 500)
            if answer.is_json:
                json.loads(answer.data, parse_constant=pytest.fail)
            assert isinstance(stored(), dict), (name, value[:20])


def test_the_envelope_functions(server, core):
    with server.app.app_context():
        assert server._ok().json == {"success": True, "message": "OK", "data": None}
        assert server._ok([], msg="Done").json == {"success": True, "message": "Done", "data": []}
        assert (server._err("No").status_code, server._err("No", code=500).status_code) == (400, 500)

    core.APP_LANG = "en-US"
    assert server._t("no.such.key") == "no.such.key"
    assert server._t("plan.force_packet_flush").endswith(": {status}")
    assert server._t("plan.force_packet_flush", status="on") == "Force Packet Flush (Socket Layer): on"


def test_writers_side_by_side_lose_nothing(server, core, stored, guid):
    def post(path, members):
        assert server.app.test_client().post(path, json=members).status_code == 200

    requests = [("/api/lang", {"lang": "en-US"}), ("/api/settings/apply-sliders", {"guid": guid, "delay": 70})]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        writers = [pool.submit(post, *request) for request in requests * 20]
        writers += [pool.submit(core._update_user_settings, {f"key {number}": number}) for number in range(40)]
        for writer in writers:
            writer.result(timeout=120)
    assert len(stored()) == 44
    assert (stored()["APP_LANG"], stored()["-SLIDER_DELAY-"]) == ("en-US", 70)


@pytest.mark.parametrize("path", [path for path, members in MEMBERS.items() if "auto_kick" in members])
def test_tunings_wait_for_each_other_while_reading_goes_on(server, core, api, pc, monkeypatch, guid, path):
    entered, released = concurrent.futures.Future(), threading.Event()

    def held_refresh(*_):
        if not entered.done():
            entered.set_result(None)
            assert released.wait(120)
        return True, ""

    def post(path):
        return server.app.test_client().post(path, json={"guid": guid, "profile": "stability"}).status_code

    monkeypatch.setattr(core, "use_settings_now", held_refresh)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        try:
            first = pool.submit(post, "/api/use-settings")
            # A request that ends without entering the refresh would leave nothing to wait for.
            concurrent.futures.wait([entered, first], 120, concurrent.futures.FIRST_COMPLETED)
            assert entered.done(), (
                f"/api/use-settings answered {first.result()} without refreshing" if first.done()
                else "/api/use-settings began no refresh in 120 s")
            second = pool.submit(post, path)
            assert not concurrent.futures.wait([second], timeout=0.2).done
            assert pc.commands() == []
            assert api("/api/check-status", guid=guid)["status"]
        finally:
            released.set()
        assert (first.result(120), second.result(120)) == (200, 200)
