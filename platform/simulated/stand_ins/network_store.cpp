/*
 * Keeps the network model as one JSON text in a single registry value, so a save replaces the
 * whole of it.
 */
#include "platform/simulated/stand_ins/network_store.h"

#include <nlohmann/json.hpp>

namespace kestrova::simulated {

// Reading requires each field listed here, so a saved text that lacks one throws on loading
// instead of taking a default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Adapter, description, guid, alias, wireless, gateway, enabled, dhcp, mtu)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PortRange, start, count)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Network, adapters, tcp_global, dynamic_ports, path_mtu)

namespace {

const KeyPath store{Hive::local_machine, R"(SOFTWARE\Simulated PC)"};

}  // namespace

std::optional<Network> load_network(kestrova::Registry& registry) {
    const auto key = open_if_present(registry, store, Access::read);
    if (!key) return std::nullopt;
    return nlohmann::json::parse(key->text("Network").value()).get<Network>();
}

void save_network(kestrova::Registry& registry, const Network& network) {
    registry.create(store).set("Network", nlohmann::json(network).dump());
}

}  // namespace kestrova::simulated
