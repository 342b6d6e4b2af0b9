/*
 * Builds the starting state of the simulated PC: the services, software settings and two network
 * adapters that its registry holds. Pc::reset empties each part and then fills the registry
 * through Registry::put, which neither checks denials nor records changes, so the journal starts
 * out empty. The constructor runs the same reset, so a new PC and a reset one are alike.
 */
#include "platform/simulated/pc.h"

namespace kestrova::simulated {
namespace {

KeyPath machine_key(const std::string& path) {
    return {Hive::local_machine, path};
}

KeyPath service_key(const std::string& path) {
    return machine_key(R"(SYSTEM\CurrentControlSet\Services\)" + path);
}

KeyPath adapter_class_key(const std::string& name) {
    return machine_key(R"(SYSTEM\CurrentControlSet\Control\Class\{4d36e972-e325-11ce-bfc1-08002be10318}\)" + name);
}

// The adapter's GUID ties its three keys together: it is a value in the driver's key and part of
// the names of the Tcpip and NetBT interface keys.
void add_adapter(Registry& registry, int index, const Adapter& adapter) {
    registry.put(adapter_class_subkey(index),
                 {{"DriverDesc", adapter.description}, {"NetCfgInstanceId", adapter.guid}});
    registry.put(service_key(R"(Tcpip\Parameters\Interfaces\)" + adapter.guid), {{"EnableDHCP", 1U}});
    registry.put(service_key(R"(NetBT\Parameters\Interfaces\Tcpip_)" + adapter.guid), {{"NetbiosOptions", 0U}});
}

void add_services(Registry& registry) {
    for (const std::string service : {"Tcpip", "AFD", "Dnscache", "LanmanServer", "Psched"}) {
        registry.put(service_key(service + R"(\Parameters)"));
    }
    // Unlike the services above, this one has its value in the service's own key and gets no
    // Parameters subkey.
    registry.put(service_key("Ndu"), {{"Start", 2U}});
}

void add_software(Registry& registry) {
    const std::string system_profile = R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Multimedia\SystemProfile)";
    registry.put(machine_key(system_profile), {{"NetworkThrottlingIndex", 10U}, {"SystemResponsiveness", 20U}});
    registry.put(machine_key(system_profile + R"(\Tasks\Games)"), {{"Affinity", 0U},
                                                                   {"Background Only", "False"},
                                                                   {"Clock Rate", 10000U},
                                                                   {"GPU Priority", 8U},
                                                                   {"Priority", 2U},
                                                                   {"Scheduling Category", "Medium"},
                                                                   {"SFIO Priority", "Normal"}});

    const std::string current_version = R"(SOFTWARE\Microsoft\Windows\CurrentVersion)";
    registry.put(machine_key(current_version + R"(\Uninstall)"));
    registry.put(machine_key(current_version + R"(\App Paths)"));
    registry.put(machine_key(R"(SOFTWARE\Classes\Applications)"));
    registry.put(machine_key(R"(SOFTWARE\RegisteredApplications)"));
    registry.put({Hive::current_user, current_version + R"(\BackgroundAccessApplications)"});
}

}  // namespace

// Names are compared with their case, and the value is copied out while the lock is held.
std::optional<std::string> Environment::get(const std::string& name) {
    const auto variables = variables_.lock();
    const auto found = variables->find(name);
    if (found == variables->end()) return std::nullopt;
    return found->second;
}

void Pc::reset() {
    // Drops the denials and the recorded changes along with the keys, so it has to come before the
    // keys are put back.
    registry.clear();
    add_services(registry);
    add_software(registry);
    add_adapter(registry, 0, wired_adapter);
    add_adapter(registry, 1, wireless_adapter);
    // As on Windows, this subkey is closed even to an administrator.
    registry.put(adapter_class_key("Properties"));
    // Closes the key to writing as well, since Registry's check refuses every access to an
    // unreadable key.
    registry.deny_reading(adapter_class_key("Properties"));

    commands.reset();
    system.state.set({});
    environment.clear();
    console.clear();
}

KeyPath adapter_class_subkey(int index) {
    // Adding 10000 and dropping the first digit pads the index to four digits: 1 becomes "10001"
    // and then "0001". This holds for 0 to 9999.
    const std::string digits = std::to_string(10000 + index);
    return adapter_class_key(digits.substr(1));
}

}  // namespace kestrova::simulated
