"""The time limit of every command that the engine and the backend run, as the simulated PC records it, compared whole
with fixtures/time_limits.txt. `make fixtures` rewrites the text."""

FIXTURE = "tests/server/fixtures/time_limits.txt"
ALIAS = "Ethernet"
WORDS_SHOWN = 4


def limit_text(seconds):
    return "none" if seconds is None else f"{seconds:g} s"


def shape(words):
    """The first words of a command, those of a PowerShell script among them, so that commands which differ only
    further on show once."""
    return " ".join(" ".join(words).split()[:WORDS_SHOWN])


def engine_calls(core, pc, guid, name):
    def without_powershell():
        pc.answer("powershell", None)
        core.get_interface_alias_by_guid(guid, "")
        core.boost_process_priority_if_running("javaw", "high")

    return [
        ("core.apply_slider_settings(guid, 91, 50)", lambda: core.apply_slider_settings(guid, 91, 50)),
        ("core.read_ipv4_dynamic_port_range()", core.read_ipv4_dynamic_port_range),
        ("core.read_netsh_global_status()", core.read_netsh_global_status),
        ("core.check_dns_cache_optimization()", core.check_dns_cache_optimization),
        ("core.use_settings_now(guid, name, True, 1)", lambda: core.use_settings_now(guid, name, True, 1)),
        ("core.restart_network_adapter(alias)", lambda: core.restart_network_adapter(ALIAS)),
        ("core.set_adapter_power_latency(alias, True)", lambda: core.set_adapter_power_latency(ALIAS, True)),
        ("core.set_adapter_rss_rsc_ps(alias, True, True)", lambda: core.set_adapter_rss_rsc_ps(ALIAS, True, True)),
        ("core.set_qos_target_host('localhost', 46)", lambda: core.set_qos_target_host("localhost", 46)),
        ("core._measure_ping('localhost')", lambda: core._measure_ping("localhost")),
        ("core._try_kill_existing_app('KestrovaOptimizer')", lambda: core._try_kill_existing_app("KestrovaOptimizer")),
        ("core.create_shortcut(target, shortcut, description, id)",
         lambda: core.create_shortcut("C:\\KO\\KO.exe", "C:\\KO\\KO.lnk", "KO", "Kestrova.KO")),
        ("without PowerShell: core.get_interface_alias_by_guid(guid, ''), "
         "core.boost_process_priority_if_running('javaw', 'high')", without_powershell),
    ]


def backend_calls(core, pc, api, guid, name):
    def reset():
        core._update_user_settings({"active_profile": "-PROFILE_RECOMMENDED-", "-INTERFACE-": name})
        api("/api/settings/reset", guid=guid)

    def reset_outlasting_restart():
        pc.answer("Start-Sleep -Seconds 2", TimeoutError)
        reset()

    return [
        ("GET /api/interfaces", lambda: api("/api/interfaces")),
        ("POST /api/check-status", lambda: api("/api/check-status", guid=guid)),
        ("POST /api/profiles/apply", lambda: api("/api/profiles/apply", profile="recommended", guid=guid)),
        ("POST /api/settings/apply-sliders", lambda: api("/api/settings/apply-sliders", guid=guid)),
        ("POST /api/customize", lambda: api("/api/customize", guid=guid)),
        ("POST /api/use-settings", lambda: api("/api/use-settings", guid=guid, auto_kick=True)),
        ("POST /api/mtu/detect", lambda: api("/api/mtu/detect", target="localhost", guid=guid)),
        ("POST /api/settings/reset", reset),
        ("POST /api/settings/reset, the adapter's restart outlasting its limit", reset_outlasting_restart),
    ]


def test_every_command_runs_with_the_time_limit_of_its_fixture(core, pc, api, guid, expect_fixture):
    name = next(iter(core.find_network_interfaces()))
    text = (
        "The time limit that each command is run with: \"none\" when it is waited for to its end. Under each call are "
        f"the commands that no call above it ran with the same limit, each shown by its first {WORDS_SHOWN} words, "
        "those of a PowerShell script among them.\n"
    )
    shown = set()
    for part, calls in (
        ("The engine, called through `core`", engine_calls(core, pc, guid, name)),
        ("The backend's routes, which call the engine and `enhancements`", backend_calls(core, pc, api, guid, name)),
    ):
        text += f"\n{part}:\n"
        for call_name, call in calls:
            pc.reset()
            # The game runs, so that the kick and the process tunings run each of their commands.
            pc.answer("-ExpandProperty Path", 0, stdout="C:\\Games\\java.exe\n")
            pc.answer(").Id", 0, stdout="4321\n")
            call()
            commands = list(zip(pc.commands(), pc.time_limits(), strict=True))
            assert commands, f"{call_name} ran no command."
            lines = []
            for words, seconds in commands:
                if (shape(words), seconds) not in shown:
                    shown.add((shape(words), seconds))
                    lines.append(f"    {limit_text(seconds):<6}{shape(words)}\n")
            text += f"\n  {call_name}\n" + ("".join(lines) or "    nothing that a call above did not run\n")
    expect_fixture(FIXTURE, text)
