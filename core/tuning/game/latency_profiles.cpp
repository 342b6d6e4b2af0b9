#include "core/tuning/game/latency_profiles.h"

#include "core/foundation/keys.h"
#include "core/foundation/operations.h"
#include "core/tuning/game/executables.h"
#include "core/tuning/game/multimedia.h"
#include "core/tuning/game/qos.h"
#include "core/tuning/registry_values.h"
#include "core/tuning/tcp_global/switches.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

struct LatencyProfile {
    NumberValues interface_values;
    NumberValues global_values;
    /// Whether turning it on also runs `extreme_steps`.
    bool extreme = false;
    std::string_view success;
    std::string_view failure_prefix;
};

Operations extreme_steps() {
    return {
        step<set_network_throttling>("Disable Network Throttling", true),
        step<set_auto_tuning>("Disable Auto-Tuning", true),
        step<set_ecn>("Disable ECN", false),
        step<set_timestamps>("Disable Timestamps", false),
        step<set_tcp_chimney>("Disable Chimney", false),
        step<set_scaling_heuristics>("Disable Heuristics", false),
        step<set_rss>("Enable RSS", true),
        step<set_rsc>("Disable RSC", false),
        step<set_system_responsiveness>("System Responsiveness", true),
        step<set_game_priority>("Game Task Priority", true),
    };
}

ResultPair switch_profile(Machine& machine, std::string_view guid, std::string_view app_name, bool enable,
                          const LatencyProfile& profile) {
    return guarded(profile.failure_prefix, [&]() -> ResultPair {
        write_or_delete_values(machine.registry.open(keys::tcpip_interface(guid), Access::write), enable,
                               profile.interface_values);
        // The profile works without its policies, so their failures are not its own.
        for (const std::string& executable : game_executables(app_name)) {
            set_qos_dscp(machine, executable, expedited_dscp, enable);
        }
        if (profile.extreme && enable) {
            const std::vector<std::string> errors = _apply_settings(machine, extreme_steps());
            if (!errors.empty()) return {false, join(errors, "；")};
        }
        write_or_delete_values(machine.registry.open(keys::tcpip_parameters, Access::write), enable,
                               profile.global_values);
        return {true, std::string(profile.success)};
    });
}

}  // namespace

ResultPair set_kbmax_hitfast_profile(Machine& machine, std::string_view guid, std::string_view app_name, bool enable) {
    return switch_profile(machine, guid, app_name, enable,
                          {.interface_values = {{"TcpAckFrequency", 2}, {"TcpNoDelay", 0}},
                           .global_values = {{"TcpDelAckTicks", 16}},
                           .success = "KB 最久 + Hit 最快 模式已更新。",
                           .failure_prefix = "KB 最久 + Hit 最快 模式失敗："});
}

ResultPair set_balanced_kb_fast_hit_profile(Machine& machine, std::string_view guid, std::string_view app_name,
                                            bool enable) {
    return switch_profile(machine, guid, app_name, enable,
                          {.interface_values = {{"TcpNoDelay", 1}, {"TcpAckFrequency", 1}},
                           .global_values = {{"TcpDelAckTicks", 2}, {"TcpNoDelay", 1}},
                           .success = "平衡模式（小KB + 快Hit）已更新。",
                           .failure_prefix = "平衡模式失敗："});
}

ResultPair set_extreme_delay_profile(Machine& machine, std::string_view guid, std::string_view app_name, bool enable) {
    return switch_profile(machine, guid, app_name, enable,
                          {.interface_values = {{"TcpNoDelay", 0}, {"TcpAckFrequency", 2}},
                           .global_values = {{"TcpDelAckTicks", 16}, {"TcpNoDelay", 0}},
                           .extreme = true,
                           .success = "極限延遲模式已更新。",
                           .failure_prefix = "極限延遲模式失敗："});
}

ResultPair set_extreme_low_latency_profile(Machine& machine, std::string_view guid, std::string_view app_name,
                                           bool enable) {
    return switch_profile(machine, guid, app_name, enable,
                          {.interface_values = {{"TcpNoDelay", 1}, {"TcpAckFrequency", 1}},
                           .global_values = {{"TcpDelAckTicks", 1}, {"TcpNoDelay", 1}},
                           .extreme = true,
                           .success = "極限低延遲模式已更新。",
                           .failure_prefix = "極限低延遲模式失敗："});
}

}  // namespace kestrova
