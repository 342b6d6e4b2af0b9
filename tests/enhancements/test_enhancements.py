import enhancements
import pytest

ECHO = "回覆自 10.0.0.1: 位元組=32 時間<1ms TTL=64".encode("cp950")
TOO_LARGE = b"Reply from 10.0.0.1: Packet needs to be fragmented but DF set."


@pytest.mark.parametrize(
    "applier, builder",
    [
        ("apply_profile_recommended_v2", "apply_profile_recommended"),
        ("apply_profile_low_latency_v2", "apply_profile_extreme_low_latency"),
        ("apply_profile_stability_v2", "apply_profile_maximum_stability"),
        ("apply_profile_kb_delay_v2", "apply_profile_maximize_kb"),
    ],
)
def test_an_applier_runs_its_profile_and_gives_the_failure_lines(core, pc, guid, applier, builder):
    def outcome(apply):
        pc.reset()
        pc.deny(r"HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces")
        return apply(guid), pc.registry(), pc.commands()

    expected = outcome(lambda guid: core._apply_settings(getattr(core, builder)(guid)))
    assert expected[0]
    assert outcome(getattr(enhancements, applier)) == expected


@pytest.mark.parametrize("path_mtu, found", [(575, None), (576, 576), (1492, 1492), (1499, 1499), (9000, 1500)])
def test_the_probe_finds_the_largest_echo_though_packets_get_lost(core, monkeypatch, path_mtu, found):
    sizes = []

    def lossy_ping(words, _):
        assert words[0] == "ping" and "-f" in words and words[-1] == "play.example"
        size = int(words[words.index("-l") + 1])
        sizes.append(size)
        if sizes.count(size) == 1:
            return 1, b"Request timed out.", b""
        return 0, ECHO if size + 28 <= path_mtu else TOO_LARGE, b""

    monkeypatch.setattr(core, "_run_command", lossy_ping)
    mtu, log = enhancements.auto_detect_optimal_mtu("play.example")
    assert mtu == found
    assert len(log) == len(set(sizes)) <= 11


def test_what_is_no_host_name_is_never_pinged(pc):
    for target in "", " ", "-t", " /?", None, ["host"]:
        assert enhancements.auto_detect_optimal_mtu(target)[0] is None
    assert pc.commands() == []


def test_a_host_that_never_answers_has_no_mtu(pc):
    assert enhancements.auto_detect_optimal_mtu("play.example")[0] == 1500
    assert enhancements.auto_detect_optimal_mtu("TTL=.invalid")[0] is None
    pc.answer("ping", TimeoutError)
    assert enhancements.auto_detect_optimal_mtu("play.example")[0] is None


def test_the_setter_reports_what_netsh_did(pc, guid):
    assert enhancements.set_interface_mtu(guid, 1492) == (True, "The MTU of Ethernet is now 1492.")
    assert pc.commands()[-1] == "netsh interface ipv4 set subinterface Ethernet mtu=1492 store=persistent".split()

    pc.answer("netsh", 1, "要求的作業需要提高的權限。\r\n")
    assert enhancements.set_interface_mtu(guid, 1492) == (False, "Failed to set the MTU: 要求的作業需要提高的權限。")
    pc.answer("netsh", None)
    assert enhancements.set_interface_mtu(guid, 1492)[0] is False


def test_the_setter_needs_a_known_adapter(pc):
    assert enhancements.set_interface_mtu("{00000000-0000-0000-0000-000000000000}", 1492)[0] is False
    assert all(words[0] != "netsh" for words in pc.commands())


def test_the_probe_pings_as_its_fixture_shows(core, monkeypatch, expect_fixture):
    """Each ping of one probe on a path that takes 1492 bytes, losing the first packet of each size, with its time
    limit, and the probe's answer."""
    sizes, pings = [], []

    def path_of_1492(words, limit):
        pings.append(f"  {' '.join(words)} (time limit {limit} s)\n")
        size = int(words[words.index("-l") + 1])
        sizes.append(size)
        if sizes.count(size) == 1:
            return 1, b"Request timed out.", b""
        return 0, ECHO if size + 28 <= 1492 else TOO_LARGE, b""

    monkeypatch.setattr(core, "_run_command", path_of_1492)
    mtu, log = enhancements.auto_detect_optimal_mtu("play.example")
    text = ("The pings of one MTU probe of play.example, on a path that takes 1492 bytes and loses one packet of each "
            "size:\n")
    text += "".join(pings) + f"It answers {mtu}, with the log:\n" + "".join(f"  {line}\n" for line in log)
    expect_fixture("tests/enhancements/fixtures/mtu_probe.txt", text)
