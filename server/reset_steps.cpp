#include "server/reset_steps.h"

namespace kestrova::server {

py::list reset_steps(const Backend& backend, const py::object& guid) {
    py::list steps;
    const auto add = [&](const char* description, const char* setter, const auto&... arguments) {
        steps.append(py::make_tuple(backend.core(setter), py::make_tuple(arguments...), description));
    };

    // The order counts: several steps write or remove the same values, and the later one decides.
    add("Reset TCP params", "set_tcp_parameters", guid, 0, 2, false);
    add("Reset TcpDelAckTicks", "set_tcp_delayed_ack", guid, 0);
    add("Reset InitialRTO", "set_initial_rto", 0);
    add("Reset retransmit", "set_tcp_retransmission_aggressiveness", 5, 3);
    add("Reset TcpMaxDupAcks", "set_fast_hit_reg", false);
    add("Reset DupAcks", "set_tcp_max_dup_acks", 2);
    add("Reset SACK", "set_sack", true);
    add("Reset ECN", "set_ecn", true);
    add("Reset NonSACK RTT", "set_non_sack_rtt_resiliency", false);
    add("Reset congestion", "set_congestion_provider", "cubic");
    add("Reset auto-tuning", "set_auto_tuning", false);
    add("Reset Timestamps", "set_timestamps", true);
    add("Reset Chimney", "set_tcp_chimney", true);
    add("Reset Heuristics", "set_scaling_heuristics", true);
    add("Reset Max SYN", "set_max_syn_retransmissions", 2);
    add("Reset Fast Open", "set_tcp_fast_open", false);
    add("Reset packet flush", "set_force_packet_flush", false);
    add("Reset AFD buffer", "set_afd_buffering_parameters", false);
    add("Reset TCP buffer", "set_disable_tcp_buffering", false);
    add("Reset NIC", "set_adapter_properties", guid, false, false, false, false, 256, 256);
    add("Reset interrupt mod", "set_interrupt_moderation", guid, false);
    add("Reset NIC power", "set_adapter_eee_green", guid, false);
    add("Reset RSC", "set_rsc", false);
    add("Reset RSS", "set_rss", true);
    add("Reset throttling", "set_network_throttling", false);
    add("Reset responsiveness", "set_system_responsiveness", false);
    add("Reset game priority", "set_game_priority", false);
    add("Reset timer resolution", "set_timer_resolution", false);
    add("Reset NDU", "set_ndu_disabled", false);
    add("Reset TaskOffload", "set_disable_task_offload", false);
    add("Reset delivery opt", "set_delivery_optimization", false);
    add("Reset background apps", "set_background_apps", false);
    add("Reset QoS DSCP", "set_qos_dscp", "javaw.exe", 0, false);
    add("Reset Java DSCP", "set_dscp_for_java_family", 0, false);
    add("Reset QoS scheduler", "set_qos_scheduler", false);
    add("Reset LLMNR", "set_llmnr", false);
    add("Reset NetBIOS", "set_netbios", guid, true);
    add("Reset Media Sensing", "set_media_sensing", true);
    add("Reset DNS cache", "set_dns_cache_optimization", false);
    add("Reset net buffer", "set_network_buffer_optimization", false);
    add("Reset TCP conn opt", "set_tcp_connection_optimization", false);
    add("Reset port range", "set_dynamic_port_range_ipv4", false);
    add("Reset max connections", "set_tcp_max_connections", 65534);
    add("Reset KB scheduler", "set_kb_delay_multimedia_profile", false);
    add("Reset KB delay", "set_minecraft_kb_delay_optimization", false);
    add("Reset Extreme Delay", "set_extreme_delay_profile", guid, "javaw.exe", false);
    add("Reset Extreme Low Lat", "set_extreme_low_latency_profile", guid, "javaw.exe", false);
    add("Reset KBMax HitFast", "set_kbmax_hitfast_profile", guid, "javaw.exe", false);
    add("Reset Balanced", "set_balanced_kb_fast_hit_profile", guid, "javaw.exe", false);
    add("Reset TCP global", "set_tcp_global_aggressive", false);
    add("Reset NIC flow control", "set_nic_flow_control", guid, false);
    add("Reset NIC advanced", "set_nic_advanced_aggressive", guid, false);
    add("Reset interface Nagle", "set_nagle_per_interface", guid, false);
    add("Reset Pacing", "set_pacing_profile", "internet");
    return steps;
}

}  // namespace kestrova::server
