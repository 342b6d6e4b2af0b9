#include "core/plans/sliders.h"

#include <cmath>
#include <stdexcept>

#include "core/plans/setters.h"
#include "platform/registry.h"

namespace kestrova {
namespace {

/// What the two positions decide.
struct SliderChoices {
    std::int64_t tcp_del_ack_ticks;
    bool use_kb_multimedia_profile;
    bool force_packet_flush;
    std::int64_t tcp_ack_freq;
    std::int64_t buffer_size;
    std::int64_t initial_rto_ms;
    std::int64_t data_retx;
    std::int64_t conn_retx;
    bool interrupt_moderation_disable;
    bool hardware_offloads_disable;
    bool rsc_enable;
    std::string_view pacing;
};

constexpr int largest_buffer_size = 4096;

void require_position(double position) {
    if (!std::isfinite(position) || position < 0) {
        throw std::invalid_argument("a slider position must be finite and not negative: " + number_text(position));
    }
}

/// A curve from `min_out` at position 0 to `max_out` at 100 that rises slowly at first.
double _interpolate(double slider_val, double min_out, double max_out, double power = 1.5) {
    return min_out + std::pow(slider_val / 100.0, power) * (max_out - min_out);
}

std::int64_t ack_frequency(double delay) {
    if (delay < 30) return 1;
    if (delay < 60) return 2;
    return truncate(_interpolate(delay, 3, 5));
}

SliderChoices choices_for(double delay, double hitreg) {
    return {
        .tcp_del_ack_ticks = truncate(_interpolate(delay, 0, 16)),
        .use_kb_multimedia_profile = delay > 80,
        .force_packet_flush = delay < 40,
        .tcp_ack_freq = ack_frequency(delay),
        .buffer_size = truncate(_interpolate(hitreg, 256, largest_buffer_size, 1.8)),
        .initial_rto_ms = truncate(_interpolate(hitreg, 500, 1200)),
        .data_retx = truncate(_interpolate(hitreg, 8, 14)),
        .conn_retx = truncate(_interpolate(hitreg, 4, 7)),
        .interrupt_moderation_disable = delay < 50,
        .hardware_offloads_disable = (hitreg < 30),
        .rsc_enable = (delay > 90),
        .pacing = delay < 50 ? "off" : "internet",
    };
}

/// Near either of its ends, the hit-registration slider overrules the other.
void apply_hitreg_overrides(SliderChoices& chosen, double hitreg) {
    if (hitreg > 80) {
        chosen.hardware_offloads_disable = false;
        chosen.interrupt_moderation_disable = false;
        chosen.rsc_enable = true;
        chosen.force_packet_flush = false;
        chosen.buffer_size = largest_buffer_size;
    } else if (hitreg < 20) {
        chosen.hardware_offloads_disable = true;
        chosen.interrupt_moderation_disable = true;
        chosen.rsc_enable = false;
        chosen.force_packet_flush = true;
    }
}

/// The order counts: where two steps write one setting, the later one's value stays.
Operations slider_steps(const std::string& guid, const SliderChoices& chosen) {
    return {
        step<set_tcp_parameters>("TCP 核心", guid, 1, chosen.tcp_ack_freq, true),
        step<set_nagle_per_interface>("額外 Nagle 保險", guid, true),
        step<set_tcp_delayed_ack>("TCP 確認延遲", guid, chosen.tcp_del_ack_ticks),
        step<set_initial_rto>("InitialRTO", chosen.initial_rto_ms),
        step<set_tcp_retransmission_aggressiveness>("重傳次數", chosen.data_retx, chosen.conn_retx),
        step<set_force_packet_flush>("封包刷新", chosen.force_packet_flush),
        step<set_afd_buffering_parameters>("Socket 層刷新", chosen.force_packet_flush),
        step<set_congestion_provider>("擁塞控制", "cubic"),
        step<set_tcp_max_dup_acks>("快速重傳", 1),
        step<set_sack>("SACK", true),
        step<set_ecn>("ECN", true),
        step<set_non_sack_rtt_resiliency>("RTT 彈性", true),
        step<set_max_syn_retransmissions>("SYN 重傳", 2),
        step<set_timestamps>("Timestamps (200ping必要)", true),
        step<set_adapter_properties>("網卡屬性", guid, chosen.hardware_offloads_disable,
                                     chosen.interrupt_moderation_disable, chosen.hardware_offloads_disable,
                                     chosen.hardware_offloads_disable, chosen.buffer_size, chosen.buffer_size),
        step<set_interrupt_moderation>("中斷調節", guid, chosen.interrupt_moderation_disable),
        step<set_rsc>("RSC", chosen.rsc_enable),
        step<set_rss>("RSS", true),
        step<set_adapter_eee_green>("停用節能", guid, true),
        step<set_kb_delay_multimedia_profile>("排程器", chosen.use_kb_multimedia_profile),
        step<set_pacing_profile>("封包步調", chosen.pacing),
        step<set_auto_tuning>("停用自動調整", true),
        step<set_network_throttling>("禁用節流", true),
        step<set_system_responsiveness>("響應優先", true),
        step<set_game_priority>("遊戲優先", true),
        step<set_timer_resolution>("計時器 0.5ms", true, 0.5),
        step<set_dscp_for_java_family>("DSCP EF", expedited_dscp, true),
        step<set_qos_scheduler>("QoS", true),
        step<set_llmnr>("停用 LLMNR", true),
        step<set_netbios>("停用 NetBIOS", guid, false),
        step<set_ndu_disabled>("停用 NDU", true),
        step<set_scaling_heuristics>("停用 Scaling Heuristics", false),
        step<set_tcp_chimney>("停用 Chimney", false),
        step<set_tcp_fast_open>("TCP Fast Open", true),
        step<set_dns_cache_optimization>("DNS 快取", true),
        step<set_network_buffer_optimization>("AFD 動態 Backlog", true),
        step<set_tcp_connection_optimization>("TCP 連線優化 (Tcp1323Opts=3)", true),
        step<set_tcp_global_aggressive>("TCP全局極限", true),
        step<set_dynamic_port_range_ipv4>("端口範圍", true),
        step<set_tcp_max_connections>("最大連線", 65534),
        step<boost_process_priority_if_running>("MC 高優先級", game_executable, "high"),
        step<set_process_affinity>("MC 綁定核心", game_executable, "high_perf_core"),
        step<set_nic_flow_control>("NIC流量控制關", guid, true),
        step<set_nic_advanced_aggressive>("NIC進階極限", guid, true),
        step<set_media_sensing>("停用 Media Sensing", false),
    };
}

}  // namespace

Operations slider_plan(const std::string& guid, double delay_value, double hitreg_value) {
    require_position(delay_value);
    require_position(hitreg_value);
    SliderChoices chosen = choices_for(delay_value, hitreg_value);
    apply_hitreg_overrides(chosen, hitreg_value);
    // The one figure that its step could refuse: the plan is refused whole, so that no other step changes the PC.
    as_dword(chosen.tcp_ack_freq);
    return slider_steps(guid, chosen);
}

std::vector<std::string> apply_slider_settings(Machine& machine, const std::string& guid, double delay_value,
                                               double hitreg_value) {
    return _apply_settings(machine, slider_plan(guid, delay_value, hitreg_value));
}

}  // namespace kestrova
