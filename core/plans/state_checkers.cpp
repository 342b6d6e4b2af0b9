#include "core/plans/state_checkers.h"

#include "core/foundation/keys.h"
#include "core/foundation/result.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

bool dns_client_is_running(Machine& machine) {
    const CommandResult result = machine.commands.run({"sc", "query", "dnscache"});
    return result.status == 0 && contains(machine.commands.decode(result.out.bytes), "RUNNING");
}

}  // namespace

bool check_dns_cache_optimization(Machine& machine) {
    return holds([&] {
        if (!dns_client_is_running(machine)) return false;
        const RegistryKey key = machine.registry.open(keys::dns_cache_parameters, Access::read);
        return key.integer("MaxCacheEntryTtlLimit") >= 86400U && key.integer("NegativeCacheTime") == 0U;
    });
}

bool check_network_buffer_optimization(Machine& machine) {
    return holds([&] {
        const RegistryKey key = machine.registry.open(keys::afd_parameters, Access::read);
        return key.integer("DefaultReceiveWindow") >= 16384U && key.integer("DefaultSendWindow") >= 16384U;
    });
}

bool check_tcp_connection_optimization(Machine& machine) {
    return holds([&] {
        const RegistryKey key = machine.registry.open(keys::tcpip_parameters, Access::read);
        return key.integer("Tcp1323Opts") == 3U && key.integer("SackOpts") == 1U;
    });
}

}  // namespace kestrova
