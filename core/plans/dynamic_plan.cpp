/*
 * Turns a measured ping, jitter and loss, together with a named goal, into a list of tuning steps.
 * The goal selects a row of constant settings, while the measurements decide only the initial
 * retransmission timeout, the retry counts and the timestamps option. Both are then merged into
 * one list, whose descriptions are formatted from translated templates before the steps are built.
 * The list has the same steps in the same order for every goal; only their arguments and texts
 * differ.
 */
#include "core/plans/dynamic_plan.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/foundation/texts.h"
#include "core/plans/setters.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

/// What a goal fixes, whatever the network is like. As constructed, the balanced preset.
struct Preset {
    std::string_view goal = "balanced";
    int tcp_nodelay = 1;
    int tcp_ack_freq = 2;
    int tcp_del_ack_ticks = 6;
    // Multiplies the timeout estimated from the network. Above 150 ms of ping, figures_for raises
    // a smaller factor to 3.5.
    double initial_rto_factor = 3.0;
    // The two counts below are starting points: figures_for adds the whole loss percentage to the
    // first and half of it to the second.
    int data_retx = 12;
    int conn_retx = 6;
    int max_syn_retx = 2;
    std::string_view congestion = "cubic";
    std::string_view pacing = "lowdelay";
    // Chooses between 10 and 2 for the initial congestion window.
    bool iw10 = true;
    int ttl = 128;
    /// Like `offloads` and `interrupt_mod`, true turns the feature off.
    bool global_buffer = false;
    bool force_flush = false;
    bool wide_port_range = false;
    bool pmtu_bhd = false;
    bool offloads = false;
    bool interrupt_mod = false;
    // Here true means on, the reverse of `offloads` and `interrupt_mod`.
    bool rsc = true;
    int rx_buf = 2048;
    int tx_buf = 2048;
    bool kb_multimedia_profile = false;
};

// A row names only what differs from the balanced preset; the default member initialisers supply
// the rest. The "low_latency" row, for instance, keeps the factor 3.0 and "cubic". A changed
// default therefore reaches each row that does not override it. The empty first row must stay
// first, because preset_for falls back on it.
constexpr std::array<Preset, 5> PROFILES{{
    {},
    {
        .goal = "low_latency",
        .tcp_ack_freq = 1,
        .tcp_del_ack_ticks = 0,
        .pacing = "off",
        .ttl = 64,
        .force_flush = true,
        .offloads = true,
        .interrupt_mod = true,
        .rsc = false,
        .rx_buf = 1024,
        .tx_buf = 1024,
    },
    {
        .goal = "hitreg_priority",
        .tcp_ack_freq = 1,
        .tcp_del_ack_ticks = 0,
        .initial_rto_factor = 3.5,
        .ttl = 64,
        .force_flush = true,
        .rsc = false,
    },
    {
        .goal = "stability",
        .tcp_ack_freq = 1,
        .tcp_del_ack_ticks = 0,
        .initial_rto_factor = 4.0,
        .data_retx = 14,
        .conn_retx = 7,
        .max_syn_retx = 3,
        .pacing = "internet",
        .iw10 = false,
        .wide_port_range = true,
        .pmtu_bhd = true,
        .rx_buf = 4096,
        .tx_buf = 4096,
    },
    {
        .goal = "kb_delay",
        .tcp_nodelay = 0,
        .tcp_ack_freq = 5,
        .tcp_del_ack_ticks = 16,
        .initial_rto_factor = 3.5,
        .pacing = "internet",
        .iw10 = false,
        .pmtu_bhd = true,
        .rsc = false,
        .kb_multimedia_profile = true,
    },
}};

// The match is exact, so "Stability" or an empty text gets the balanced row. The reference points
// into the constant table and stays valid.
const Preset& preset_for(std::string_view goal) {
    const auto found = std::ranges::find(PROFILES, goal, &Preset::goal);
    return found == PROFILES.end() ? PROFILES.front() : *found;
}

/// What the network's quality decides.
struct PathFigures {
    // Milliseconds, from 20 to 5000.
    std::int64_t initial_rto;
    std::int64_t data_retx;
    std::int64_t conn_retx;
    bool timestamps;
};

/// Not-a-number takes the floor too.
double at_least(double floor, double figure) {
    // Comparisons with not-a-number are false, so the floor has to be the branch taken on false.
    // Testing `figure < floor` instead would let such a value through to the clamp and the
    // conversion to an integer.
    return figure > floor ? figure : floor;
}

PathFigures figures_for(const Preset& preset, double ping_ms, double jitter_ms, double loss_pct) {
    // At exactly 150 ms the preset's own factor still applies. The 4.0 of "stability" is kept at
    // any ping, since std::max only raises.
    const double factor = ping_ms > 150 ? std::max(preset.initial_rto_factor, 3.5) : preset.initial_rto_factor;
    // Example for the balanced preset with a ping of 100, a jitter of 10 and a loss of 2: 100 + 25
    // + 20 = 145, times 3 is a timeout of 435 ms. The retries become 12 + 2 = 14 and 6 + 1 = 7,
    // and timestamps are on because 100 exceeds 80.
    const double base_rto = ping_ms + 2.5 * jitter_ms + 10 * loss_pct;
    // Clamping comes before the conversion, so even an enormous ping gives 5000 and cannot
    // overflow the integer.
    return {
        .initial_rto = truncate(std::clamp(base_rto * factor, 20.0, 5000.0)),
        // No overflow: the largest real that fits an integer lies 1023 below the largest integer.
        .data_retx = preset.data_retx + truncate(loss_pct),
        .conn_retx = preset.conn_retx + truncate(loss_pct / 2),
        .timestamps = ping_ms > 80,
    };
}

Operations dynamic_steps(const std::string& lang, const std::string& guid, const Preset& preset,
                         const PathFigures& path) {
    using fmt::arg;
    // The template is found by key at run time, so fmt cannot check it during compilation. The
    // argument names used below must cover the placeholders in the text of every language, or
    // formatting throws.
    const auto text = [&](std::string_view key, const auto&... values) {
        return fmt::format(fmt::runtime(t(lang, key)), values...);
    };
    const auto state = [&](bool on) { return t(lang, on ? "status.enabled" : "status.disabled"); };
    // Words an unchosen option as the default, where `state` would call it disabled.
    const auto or_default = [&](bool chosen, const char* key) { return t(lang, chosen ? key : "status.default"); };

    const auto core = text("plan.tcp_core", arg("nodelay", preset.tcp_nodelay), arg("ackfreq", preset.tcp_ack_freq));
    const auto delayed_ack = text("plan.tcp_delayed_ack", arg("ticks", preset.tcp_del_ack_ticks));
    const auto retries = text("plan.tcp_retransmissions", arg("data", path.data_retx), arg("conn", path.conn_retx));
    const auto syn_retries = text("plan.max_syn_retrans", arg("count", preset.max_syn_retx));
    const auto congestion = text("plan.congestion_provider", arg("provider", upper(preset.congestion)));
    const auto window = text("plan.initial_congestion_window", arg("iw", or_default(preset.iw10, "status.enabled")));
    // The flag turns buffering off, hence the negation in the description; the step itself
    // receives the flag unchanged.
    const auto protocol =
        text("plan.tcp_protocol_parameters", arg("ttl", preset.ttl), arg("buffer", state(!preset.global_buffer)));
    const auto flush = text("plan.force_packet_flush", arg("status", state(preset.force_flush)));
    const auto ports =
        text("plan.dynamic_port_range", arg("status", or_default(preset.wide_port_range, "status.optimized")));
    // With offloads turned off the work falls to the processor, so the text names "CPU". It shows
    // only the receive buffer, which equals the send buffer in each preset.
    const auto adapter =
        text("plan.nic_properties", arg("offload", preset.offloads ? "CPU" : "NIC"), arg("buffer", preset.rx_buf));
    const auto timestamps = text("plan.timestamp_status", arg("status", state(path.timestamps)));
    const auto multimedia =
        text(preset.kb_multimedia_profile ? "plan.kb_multimedia_profile" : "plan.default_multimedia_profile");

    // In set_adapter_properties one flag, `offloads`, fills three of the four switches, so a goal
    // turns those off together or not at all. The multimedia step is present for each goal and
    // gets false for all but "kb_delay", so that choice is passed on explicitly.
    return {
        step<set_tcp_parameters>(core, guid, preset.tcp_nodelay, preset.tcp_ack_freq, true),
        step<set_tcp_delayed_ack>(delayed_ack, guid, preset.tcp_del_ack_ticks),
        step<set_initial_rto>(text("plan.initial_rto", arg("rto", path.initial_rto)), path.initial_rto),
        step<set_tcp_retransmission_aggressiveness>(retries, path.data_retx, path.conn_retx),
        step<set_max_syn_retransmissions>(syn_retries, preset.max_syn_retx),
        step<set_tcp_max_dup_acks>(text("plan.fast_retransmit_trigger"), 1),
        step<set_non_sack_rtt_resiliency>(text("plan.enable_nonsack_rtt"), true),
        step<set_sack>(text("plan.enable_sack"), true),
        step<set_congestion_provider>(congestion, preset.congestion),
        step<set_pacing_profile>(text("plan.pacing_profile", arg("pacing", preset.pacing)), preset.pacing),
        step<set_initial_congestion_window>(window, preset.iw10 ? 10 : 2),
        step<set_tcp_protocol_parameters>(protocol, preset.ttl, true, preset.pmtu_bhd, preset.global_buffer),
        step<set_dns_cache_optimization>(text("plan.dns_cache"), true),
        step<set_afd_buffering_parameters>(flush, preset.force_flush),
        step<set_dynamic_port_range_ipv4>(ports, preset.wide_port_range),
        step<set_ndu_disabled>(text("plan.disable_ndu"), true),
        step<set_llmnr>(text("plan.disable_llmnr"), true),
        step<set_adapter_properties>(adapter, guid, preset.offloads, preset.interrupt_mod, preset.offloads,
                                     preset.offloads, preset.rx_buf, preset.tx_buf),
        step<set_rss>(text("plan.enable_rss"), true),
        step<set_rsc>(text("plan.rsc_status", arg("status", state(preset.rsc))), preset.rsc),
        step<set_adapter_eee_green>(text("plan.disable_eee"), guid, true),
        step<set_netbios>(text("plan.disable_netbios"), guid, false),
        step<set_qos_scheduler>(text("plan.force_qos"), true),
        step<set_dscp_for_java_family>(text("plan.set_dscp"), expedited_dscp, true),
        step<set_auto_tuning>(text("plan.disable_auto_tuning"), true),
        step<set_ecn>(text("plan.ecn_status", arg("status", state(true))), true),
        step<set_timestamps>(timestamps, path.timestamps),
        step<set_tcp_chimney>(text("plan.disable_chimney"), false),
        step<set_scaling_heuristics>(text("plan.disable_scaling_heuristics"), false),
        step<set_media_sensing>(text("plan.disable_media_sensing"), false),
        step<set_tcp_fast_open>(text("plan.enable_fast_open"), true),
        step<set_kb_delay_multimedia_profile>(multimedia, preset.kb_multimedia_profile),
        step<set_process_affinity>(text("plan.cpu_affinity"), game_executable, "high_perf_core"),
    };
}

}  // namespace

Operations generate_dynamic_profile(const Application& app, const std::string& guid, double ping_ms, double jitter_ms,
                                    double loss_pct, std::string_view goal) {
    const Preset& preset = preset_for(goal);
    // The floors keep nonsense out of the formula. A ping of not-a-number, a jitter of -3 and no
    // loss count as 1, 0 and 0, which under the balanced preset gives 1 * 3 = 3 and is clamped to
    // 20 ms.
    const PathFigures path =
        figures_for(preset, at_least(1.0, ping_ms), at_least(0.0, jitter_ms), at_least(0.0, loss_pct));
    return dynamic_steps(app.APP_LANG.get(), guid, preset, path);
}

}  // namespace kestrova
