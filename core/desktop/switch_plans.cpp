#include "core/desktop/switch_plans.h"

#include <algorithm>
#include <stdexcept>

#include "core/plans/setters.h"
#include "core/tuning/adapter/cmdlets.h"
#include "core/tuning/game/executables.h"
#include "platform/registry.h"

namespace kestrova::desktop {
namespace {

constexpr int default_ack_frequency = 2;
constexpr int default_syn_retransmissions = 2;

struct SwitchStep {
    /// False for a step that only restores defaults.
    bool on;
    Step step;
};

/// The step of one box, which is the setter's last argument.
template <auto Setter, class... Arguments>
SwitchStep box_step(std::string description, bool ticked, Arguments... leading) {
    return {ticked, step<Setter>(std::move(description), leading..., ticked)};
}

/// The same for a box that says "Disable", whose setter takes "enable".
template <auto Setter, class... Arguments>
SwitchStep disabling_box_step(std::string description, bool ticked, Arguments... leading) {
    return {ticked, step<Setter>(std::move(description), leading..., !ticked)};
}

/// Several setters write the same values, and restore them whoever wrote them. So every step that is off runs before
/// any that is on, and cannot undo it. Within each of the two groups the order stays.
Operations restoring_first(std::vector<SwitchStep> steps) {
    std::ranges::stable_partition(steps, [](const SwitchStep& each) { return !each.on; });
    Operations operations;
    for (SwitchStep& each : steps) {
        operations.push_back(std::move(each.step));
    }
    return operations;
}

/// Its setter writes it as a REG_DWORD, which would refuse any other number only after the steps before it had run.
bool fits_dword(const LooseInteger& number) {
    if (!number.valid()) return false;
    try {
        as_dword(number.value());
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

}  // namespace

std::optional<SwitchNumbers> read_switch_numbers(const ui::Values& values) {
    const auto typed = [&](std::string_view key) {
        // Without its spelling, which a setter would store as it stands: " +46" must reach the registry as "46".
        return LooseInteger::parse(ui::value_of<std::string>(values, key)).written_as(std::nullopt);
    };
    const SwitchNumbers numbers{
        .qos_dscp = typed("-QOS_DSCP-"),
        .max_connections = typed("-MAX_CONN-"),
        .initial_rto = typed("-INITIAL_RTO-"),
        .max_syn_retransmissions =
            ui::value_of<bool>(values, "-MAX_SYNRETX-") ? typed("-MAX_SYNRETX_VAL-") : default_syn_retransmissions,
    };
    const bool valid = numbers.qos_dscp.valid() && fits_dword(numbers.max_connections) && numbers.initial_rto.valid() &&
                       numbers.max_syn_retransmissions.valid();
    return valid ? std::optional(numbers) : std::nullopt;
}

Operations apply_all_plan(const std::string& guid, const std::string& interface_alias, const ui::Values& values,
                          const SwitchNumbers& numbers) {
    const auto on = [&](std::string_view key) { return ui::value_of<bool>(values, key); };
    const auto typed_app = ui::value_of<std::string>(values, "-QOS_APP-");
    const std::string qos_app = typed_app.empty() ? std::string(game_executable) : typed_app;
    const bool ext_low = on("-EXTREME_LOW_LAT-");
    const bool ext_delay = on("-EXTREME_DELAY-") && !ext_low;
    const bool lso = on("-LSO-");
    const bool moderation = on("-INTERRUPT_MODERATION-");
    const bool tcp_checksum = on("-TCP_CHECKSUM_OFFLOAD-");
    const bool udp_checksum = on("-UDP_CHECKSUM_OFFLOAD-");

    return restoring_first({
        // On even with no box ticked, so that the extreme modes' restore does not delete the defaults that it writes.
        {true, step<set_tcp_parameters>("TCP/IP Parameters", guid, on("-TCP_NODELAY-") ? 1 : 0,
                                        on("-TCP_ACK_FREQ-") ? 1 : default_ack_frequency, on("-PING_OPTIMIZATIONS-"))},
        box_step<set_network_throttling>("Network Throttling", on("-THROTTLING-")),
        box_step<set_qos_dscp>("QoS DSCP", on("-QOS_SCHEDULER-"), typed_app, numbers.qos_dscp),
        box_step<set_qos_scheduler>("QoS Packet Scheduler", on("-QOS_SCHEDULER-")),
        box_step<set_auto_tuning>("TCP Auto-Tuning", on("-AUTO_TUNING-")),
        disabling_box_step<set_ecn>("ECN Capability", on("-ECN-")),
        disabling_box_step<set_timestamps>("TCP Timestamps", on("-TIMESTAMPS-")),
        disabling_box_step<set_tcp_chimney>("TCP Chimney Offload", on("-CHIMNEY-")),
        disabling_box_step<set_scaling_heuristics>("Scaling Heuristics", on("-SCALING-")),
        disabling_box_step<set_media_sensing>("Media Sensing", on("-MEDIA_SENSING-")),
        box_step<set_rss>("RSS", on("-RSS-")),
        box_step<set_adapter_rss>("NIC RSS (Registry)", on("-RSS-"), guid),
        box_step<set_rsc>("RSC", on("-RSC-")),
        {on("-RSS-") || on("-RSC-"),
         step<set_adapter_rss_rsc_ps>("NIC RSS/RSC (PowerShell)", interface_alias, on("-RSS-"), on("-RSC-"))},
        box_step<set_system_responsiveness>("System Responsiveness", on("-SYSTEM_RESPONSIVENESS-")),
        box_step<set_game_priority>("Game Task Priority", on("-GAME_PRIORITY-")),
        box_step<set_minecraft_kb_delay_optimization>("Minecraft KB Delay Optimization", on("-MINECRAFT_KB_DELAY-")),
        {true, step<set_tcp_max_connections>("TCP Max Connections", numbers.max_connections)},
        {true, step<set_initial_rto>("Initial RTO", numbers.initial_rto)},
        box_step<set_timer_resolution>("Timer Resolution", on("-TIMER_RESOLUTION-")),
        box_step<set_delivery_optimization>("Delivery Optimization", on("-DELIVERY_OPTIMIZATION-")),
        box_step<set_background_apps>("Background Apps", on("-BACKGROUND_APPS-")),
        {lso || moderation || tcp_checksum || udp_checksum,
         step<set_adapter_properties>("Adapter Properties", guid, lso, moderation, tcp_checksum, udp_checksum)},
        disabling_box_step<set_netbios>("NetBIOS", on("-NETBIOS-"), guid),
        box_step<set_dns_cache_optimization>("DNS Cache Optimization", on("-DNS_CACHE_OPTIMIZATION-")),
        box_step<set_network_buffer_optimization>("Network Buffer Optimization", on("-NETWORK_BUFFER_OPTIMIZATION-")),
        box_step<set_tcp_connection_optimization>("TCP Connection Optimization", on("-TCP_CONNECTION_OPTIMIZATION-")),
        box_step<set_tcp_fast_open>("TCP Fast Open", on("-FAST_OPEN-")),
        box_step<set_non_sack_rtt_resiliency>("Non-SACK RTT Resiliency", on("-NONSACK_RTT-")),
        {on("-MAX_SYNRETX-"),
         step<set_max_syn_retransmissions>("Max SYN Retransmissions", numbers.max_syn_retransmissions)},
        {true, step<set_tcp_retransmission_aggressiveness>("TCP Retransmissions (Data=2/Conn=2)", 2, 2)},
        box_step<set_extreme_delay_profile>("Extreme Delay Mode", ext_delay, guid, qos_app),
        box_step<set_extreme_low_latency_profile>("Extreme Low Latency Mode", ext_low, guid, qos_app),
    });
}

Operations reset_all_plan(const std::string& guid) {
    return {
        step<set_tcp_parameters>("TCP/IP 參數 (還原預設)", guid, 0, default_ack_frequency, false),
        step<set_network_throttling>("網路節流 (還原預設)", false),
        step<set_qos_dscp>("QoS DSCP (還原預設)", game_executable, 0, false),
        step<set_qos_scheduler>("QoS 封包排程器 (還原預設)", false),
        step<set_media_sensing>("Media Sensing (還原預設)", true),
        step<set_auto_tuning>("TCP Auto-Tuning (還原預設)", false),
        step<set_ecn>("ECN 功能 (還原預設)", true),
        step<set_timestamps>("TCP 時間戳 (還原預設)", true),
        step<set_tcp_chimney>("TCP Chimney Offload (還原預設)", true),
        step<set_scaling_heuristics>("Scaling Heuristics (還原預設)", true),
        step<set_rsc>("RSC (還原預設)", false),
        step<set_rss>("RSS (還原為預設啟用)", true),
        step<set_tcp_fast_open>("TCP Fast Open (還原預設)", false),
        step<set_non_sack_rtt_resiliency>("Non-SACK RTT (還原預設)", false),
        step<set_max_syn_retransmissions>("Max SYN Retransmissions (還原為預設 2)", default_syn_retransmissions),
        step<set_congestion_provider>("擁塞控制演算法 (還原為預設 Cubic)", "cubic"),
        step<set_system_responsiveness>("系統響應 (還原預設)", false),
        step<set_game_priority>("遊戲任務優先級 (還原預設)", false),
        step<set_timer_resolution>("計時器解析度 (還原預設)", false),
        step<set_delivery_optimization>("傳遞優化 (還原預設)", false),
        step<set_background_apps>("背景應用程式 (還原預設)", false),
        step<reset_ndu_service>("NDU 服務 (還原預設)"),
        step<delete_tcpip_parameter>("Task Offload (還原預設)", "DisableTaskOffload"),
        step<set_adapter_properties>("網卡屬性 (還原預設)", guid, false, false, false, false),
        step<set_netbios>("NetBIOS (還原預設)", guid, true),
        step<set_dns_cache_optimization>("DNS 快取 (還原預設)", false),
        step<set_network_buffer_optimization>("網路緩衝區 (還原預設)", false),
        step<set_tcp_connection_optimization>("TCP 連接優化 (還原預設)", false),
        step<set_dynamic_port_range_ipv4>("IPv4 動態埠範圍 (還原預設)", false),
        step<delete_tcpip_parameter>("TCP 連線上限 (還原預設)", "MaxConnectionsPerServer"),
        step<delete_tcpip_parameter>("InitialRTO (還原預設)", "InitialRto"),
        step<set_minecraft_kb_delay_optimization>("Minecraft KB 優化 (還原預設)", false),
        step<set_extreme_delay_profile>("極限延遲模式 (關閉)", guid, game_executable, false),
        step<set_extreme_low_latency_profile>("極限低延遲模式 (關閉)", guid, game_executable, false),
        step<set_kbmax_hitfast_profile>("KB 最久+Hit 最快 (關閉)", guid, game_executable, false),
        step<set_balanced_kb_fast_hit_profile>("平衡模式 (關閉)", guid, game_executable, false),
    };
}

}  // namespace kestrova::desktop
