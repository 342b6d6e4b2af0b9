// Plans, the refresh, the status and the probes.

#include "core/foundation/constants.h"
#include "core/plans/dynamic_plan.h"
#include "core/plans/probes.h"
#include "core/plans/profiles.h"
#include "core/plans/refresh.h"
#include "core/plans/sliders.h"
#include "core/plans/state_checkers.h"
#include "core/plans/status_report.h"
#include "core/plans/tcp_listing.h"
#include "core/python/host.h"
#include "core/python/operations.h"
#include "platform/python/probe_clients.h"

namespace kestrova::python {
namespace {

/// Whatever can be a dictionary's key, in its text form. A list or a dictionary raises.
const Rule<std::string> goal_name{[](py::handle value, const char*) {
    py::hash(value);
    return text_of(value);
}};

void add_profile(Table& table, const char* name, Operations (*build)(const std::string&)) {
    table.define(
        name, [&table, build](py::handle guid) { return plan_for(table, guid, build); }, anything("guid"));
}

void bind_builders(Table& table) {
    const auto dynamic_plan = [&table](py::handle guid, double ping_ms, double jitter_ms, double loss_pct,
                                       const std::string& goal) {
        return plan_for(table, guid, [&](const std::string& marker) {
            return generate_dynamic_profile(table.app, marker, ping_ms, jitter_ms, loss_pct, goal);
        });
    };
    add_profile(table, "apply_profile_recommended", apply_profile_recommended);
    add_profile(table, "apply_profile_extreme_low_latency", apply_profile_extreme_low_latency);
    add_profile(table, "apply_profile_maximum_stability", apply_profile_maximum_stability);
    add_profile(table, "apply_profile_maximize_kb", apply_profile_maximize_kb);
    table.define("generate_dynamic_profile", dynamic_plan, anything("guid"), real("ping_ms"), real("jitter_ms"),
                 real("loss_pct"), goal_name("goal"));
}

void bind_probes(Table& table) {
    const Global java_server{table.module, "JavaServer"};
    const Global speedtest{table.module, "speedtest"};
    const auto game_latency = [=](Machine& machine, const std::string& host, std::int64_t count, double timeout) {
        return measure_game_latency(machine, GameStatusClient(java_server).if_installed(), host, count, timeout);
    };
    const auto download_speed = [](Machine& machine, const std::string& url, std::int64_t timeout) {
        DownloadClient client;
        return _measure_download_speed(machine, client, url, timeout);
    };
    const auto network_profile = [=](Machine& machine, const std::string& host, std::int64_t count) {
        return measure_network_profile(machine, GameStatusClient(java_server).if_installed(),
                                       SpeedTestClient(speedtest).if_installed(), host, count);
    };

    const auto host = text("host", public_game_server);
    const auto count = small_integer("count", default_probe_count);
    table.add("_measure_ping", _measure_ping, host, count, small_integer("timeout_ms", default_ping_timeout_ms));
    table.add("measure_game_latency", game_latency, host, count, real("timeout", default_status_timeout));
    table.add("_measure_download_speed", download_speed, text("url", default_download_url),
              small_integer("timeout", default_download_timeout));
    table.add("measure_network_profile", network_profile, text("host"), small_integer("count", default_profile_count));
}

}  // namespace

void bind_plans(Table& table) {
    bind_builders(table);
    table.add("apply_slider_settings", apply_slider_settings, any_text("guid"), real("delay_value"),
              real("hitreg_value"));
    table.add_answering("use_settings_now", refresh_failure_prefix, use_settings_now, text("guid"),
                        text("display_name"), flag("auto_kick", default_auto_kick),
                        small_integer("kick_seconds", default_kick_seconds));
    table.add("read_netsh_global_status", read_netsh_global_status);
    // The report does not use the name, so it takes any value unread: one without a text form would raise. A GUID
    // without one is reported in the report's place, as any other error of the report is.
    const auto status = [](Application& app, py::handle /*interface_name*/, py::handle guid) {
        std::string text;
        try {
            text = taken(any_text("guid"), guid);
        } catch (const Refusal& refusal) {
            return status_read_failure(app, refusal);
        }
        return update_status(app, {}, text);
    };
    table.add("update_status", status, anything("interface_name"), anything("guid"));
    table.add("check_dns_cache_optimization", check_dns_cache_optimization);
    table.add("check_network_buffer_optimization", check_network_buffer_optimization);
    table.add("check_tcp_connection_optimization", check_tcp_connection_optimization);
    bind_probes(table);
}

}  // namespace kestrova::python
