#include "core/tuning/game/checkers.h"

#include <algorithm>
#include <vector>

#include "core/foundation/keys.h"
#include "core/tuning/game/multimedia.h"
#include "core/tuning/game/qos.h"

namespace kestrova {
namespace {

/// Throws for a value that is missing or no number.
std::uint64_t required_number(const RegistryKey& key, std::string_view name) {
    return key.integer(name).value();
}

/// A text as it is stored, or a number in decimal.
std::optional<std::string> text_form(const RegistryKey& key, std::string_view name) {
    if (const auto number = key.integer(name)) return std::to_string(*number);
    return key.text(name);
}

bool games_task_is_idle(Registry& registry) {
    const RegistryKey task = registry.open(keys::games_task, Access::read);
    return task.text("Scheduling Category") == "Idle" && task.text("SFIO Priority") == "Idle" &&
           task.text("Background Only") == "True" && required_number(task, "Priority") == 0 &&
           required_number(task, "GPU Priority") == 0 && required_number(task, "Clock Rate") == 50;
}

bool system_profile_is_tuned(Registry& registry) {
    const RegistryKey profile = registry.open(keys::system_profile, Access::read);
    const std::uint64_t throttling = required_number(profile, "NetworkThrottlingIndex");
    return (throttling == 1 || throttling == no_network_throttling) &&
           required_number(profile, "SystemResponsiveness") == 0;
}

bool delays_at_least(const RegistryKey& tcpip, std::uint64_t ack_ticks, std::uint64_t initial_rtt) {
    return required_number(tcpip, "TcpDelAckTicks") >= ack_ticks && required_number(tcpip, "InitialRtt") >= initial_rtt;
}

bool is_low_latency_policy(Registry& registry, const KeyPath& path) {
    const auto policy = open_if_present(registry, path, Access::read);
    return policy && text_form(*policy, no_nagle_value_name) == "1" &&
           text_form(*policy, dscp_value_name) == std::to_string(expedited_dscp);
}

}  // namespace

bool check_minecraft_kb_delay_optimization(Machine& machine) {
    Registry& registry = machine.registry;
    return holds([&] {
        return games_task_is_idle(registry) && system_profile_is_tuned(registry) &&
               delays_at_least(registry.open(keys::tcpip_parameters, Access::read), 8, 12000);
    });
}

bool check_extreme_delay_profile(Machine& machine, std::string_view guid, std::string_view app_name) {
    const auto read = [&](const KeyPath& key) { return machine.registry.open(key, Access::read); };
    return holds([&] {
        const RegistryKey tcpip = read(keys::tcpip_parameters);
        return delays_at_least(tcpip, 16, 16000) && required_number(tcpip, "TcpNoDelay") == 0 &&
               required_number(read(keys::tcpip_interface(guid)), "TcpAckFrequency") == 2 &&
               required_number(read(keys::games_task), "Clock Rate") <= 25 &&
               text_form(read(qos_policy_key(app_name)), no_nagle_value_name) == "0";
    });
}

bool check_extreme_low_latency_profile(Machine& machine, std::string_view guid, std::string_view app_name) {
    return holds([&] {
        // Named first, so that a bad name is an error even where Java's own policy would serve.
        std::vector<KeyPath> policies;
        for (const std::string& executable : game_executables(app_name)) {
            policies.push_back(qos_policy_key(executable));
        }
        const RegistryKey adapter = machine.registry.open(keys::tcpip_interface(guid), Access::read);
        return required_number(adapter, "TcpNoDelay") == 1 && required_number(adapter, "TcpAckFrequency") == 1 &&
               std::ranges::any_of(
                   policies, [&](const KeyPath& policy) { return is_low_latency_policy(machine.registry, policy); });
    });
}

}  // namespace kestrova
