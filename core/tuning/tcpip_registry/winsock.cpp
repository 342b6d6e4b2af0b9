/*
 * Tunes the AFD socket layer, plus some global TCP values and the file server. Each setter passes
 * its flag to `write_or_delete_values`: true writes the whole set, false deletes it. Deleting does
 * not bring back earlier numbers, and it also removes values that another setter wrote under the
 * same names.
 */
#include "core/tuning/tcpip_registry/winsock.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {
namespace {

const KeyPath file_server_parameters{Hive::local_machine,
                                     R"(SYSTEM\CurrentControlSet\Services\LanmanServer\Parameters)"};

}  // namespace

// A default window of 0 in both directions is what takes the buffering away. The datagram
// threshold is written along with them.
ResultPair set_afd_buffering_parameters(Machine& machine, bool disable_buffering) {
    return guarded("設定 AFD 參數失敗: ", [&] {
        write_or_delete_values(
            machine.registry.create(keys::afd_parameters), disable_buffering,
            {{"FastSendDatagramThreshold", 65536}, {"DefaultSendWindow", 0}, {"DefaultReceiveWindow", 0}});
        return fmt::format("AFD Socket 層緩衝已 {}。", disable_buffering ? "停用 (低延遲模式)" : "還原預設");
    });
}

ResultPair set_force_packet_flush(Machine& machine, bool enable) {
    return guarded("設定封包強制 Flush 失敗: ", [&] {
        // The threshold here is 65535, one less than the 65536 of `set_afd_buffering_parameters`,
        // so the stored number shows which of the two ran last.
        write_or_delete_values(machine.registry.create(keys::afd_parameters), enable,
                               {{"FastSendDatagramThreshold", 65535}});
        return fmt::format("封包強制 Flush 已 {}。", enable ? "啟用" : "還原");
    });
}

ResultPair set_network_buffer_optimization(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定網路緩衝區優化失敗："), [&] {
        // The backlog limits, 50 to 65535 in steps of 20, belong with `EnableDynamicBacklog`, so
        // all are written and deleted as one set.
        write_or_delete_values(machine.registry.open(keys::afd_parameters, Access::write), enable,
                               {{"FastCopyReceiveThreshold", 2048},
                                {"DynamicBacklogGrowthDelta", 20},
                                {"MaximumDynamicBacklog", 65535},
                                {"MinimumDynamicBacklog", 50},
                                {"EnableDynamicBacklog", 1}});
        return "網路緩衝區優化設定已更新。";
    });
}

// Shares `DefaultTTL` and both path MTU values with `set_tcp_protocol_parameters` and
// `set_tcp_connection_optimization`. Disabling this one therefore deletes what those have stored.
ResultPair set_tcp_global_aggressive(Machine& machine, bool enable) {
    return guarded("設定 TCP 全局參數失敗: ", [&] {
        // The time to live stays a standard one, since some providers filter others.
        write_or_delete_values(
            machine.registry.open(keys::tcpip_parameters, Access::write), enable,
            {{"SynAttackProtect", 0}, {"DefaultTTL", 64}, {"EnablePMTUDiscovery", 1}, {"EnablePMTUBHDetect", 0}});
        // Runs only after the stack's values went through: an error there leaves the lambda before
        // the file server's key is created.
        write_or_delete_values(machine.registry.create(file_server_parameters), enable, {{"IRPStackSize", 32}});
        return fmt::format("TCP 全局極限參數已{}。", enable ? "啟用" : "還原");
    });
}

}  // namespace kestrova
