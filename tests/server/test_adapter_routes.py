import pytest

INTERFACES = {"Realtek Ethernet": "{1}", "Intel WI-FI 6": "{2}", "Wi-Fi": "{3}", "乙太網路": "{4}"}
GATEWAY = "   Default Gateway . . . . . . . . . : "


def test_the_adapters_come_with_the_active_one(api, core, pc):
    interfaces = core.find_network_interfaces()
    assert api("/api/interfaces") == {"interfaces": interfaces, "active": "Intel(R) Ethernet Connection I219-V"}

    for failure in None, TimeoutError:
        pc.answer("ipconfig", failure)
        assert api("/api/interfaces") == {"interfaces": interfaces, "active": ""}


@pytest.mark.parametrize(
    "output, active",
    [
        (f"Ethernet adapter Ethernet:\r\n{GATEWAY}\r\nWLAN ADAPTER Wi-Fi: \r{GATEWAY}fe80::1%12", "Intel WI-FI 6"),
        (f"Unknown adapter VPN:\n{GATEWAY}10.8.0.1\nWireless LAN adapter Wi-Fi 2:\n{GATEWAY}10.0.0.1", "Wi-Fi"),
        (f"Ethernet adapter Ethernet:\nTunnel adapter:\n{GATEWAY}10.0.0.1", "Realtek Ethernet"),
        (f"Ethernet adapter Ethernet:\n{GATEWAY}::\n      10.0.0.1", ""),
        (f"{GATEWAY}10.0.0.1", ""),
        ("Ethernet-Adapter Ethernet:\n   Standardgateway . . : 10.0.0.1", ""),
        ("乙太網路卡介面卡 乙太網路 2:\r\n   預設閘道 . . .: 10.0.0.1".encode("cp950"), "乙太網路"),
        ("無線區域網路介面卡 Wi-Fi:\r\n   預設閘道 . . .: 10.0.0.1".encode(), "Intel WI-FI 6"),
    ],
)
def test_the_active_adapter_is_the_first_known_one_with_a_gateway(server, pc, output, active):
    pc.answer("ipconfig", 1, output)
    assert server._detect_active_interface(INTERFACES) == active


def test_the_report_is_cores(api, core, guid):
    assert api("/api/check-status", guid=guid) == {"status": core.update_status("", guid)}


def test_the_mtu_is_set_only_when_one_was_found_for_an_adapter(api, pc, guid):
    assert api("/api/mtu/detect", guid="").keys() == {"mtu", "logs"}
    assert api("/api/mtu/detect", guid=guid, target="").keys() == {"mtu", "logs"}
    assert {words[0] for words in pc.commands()} == {"ping"}

    found = api("/api/mtu/detect", guid=guid, target="play.example")
    assert (found["mtu"], found["applied"]) == (1500, True)
    assert "mtu=1500" in pc.commands()[-1]

    pc.answer("subinterface", 1, "Access is denied.")
    refused = api("/api/mtu/detect", guid=guid)
    assert refused["applied"] is False and "Access is denied." in refused["apply_msg"]


def test_a_guid_that_is_no_text_is_refused_before_the_probe(api, refusal, pc):
    for guid in 5, True, ["{x}"], {"a": 1}:
        assert refusal("/api/mtu/detect", guid=guid, target="play.example") == (400, "Invalid guid: it must be a string")
    assert pc.commands() == []
    # A false one only leaves the MTU unset.
    for guid in 0, None, False, []:
        assert api("/api/mtu/detect", guid=guid, target="play.example").keys() == {"mtu", "logs"}


def test_an_error_is_answered_with_its_text(client, refusal, server, core, monkeypatch, broken, guid):
    monkeypatch.setattr(core, "find_network_interfaces", broken)
    monkeypatch.setattr(core, "update_status", broken)
    monkeypatch.setattr(server, "set_interface_mtu", broken)
    answer = client.get("/api/interfaces")
    assert (answer.status_code, answer.json) == (500, {"success": False, "message": "out of order"})
    assert refusal("/api/check-status", guid=guid) == (500, "out of order")
    assert refusal("/api/mtu/detect", guid=guid) == (500, "out of order")

    monkeypatch.setattr(server, "auto_detect_optimal_mtu", lambda target: (1500,))
    assert refusal("/api/mtu/detect") == (500, "expected 2 values, got 1")
