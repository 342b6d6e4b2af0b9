/*
 * Writes the global TCP/IP values for windows, time to live, path MTU discovery and connection
 * limits. The window lock is shared by two setters through `lock_window_sizes`, so either one can
 * set or remove it for the other. `DefaultTTL` and the path MTU values are also written by more
 * than one setter, and the last call wins.
 */
#include "core/tuning/tcpip_registry/protocol.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {
namespace {

// Takes the key by value, so the caller hands over its ownership. Unlocking deletes both sizes,
// whoever wrote them.
void lock_window_sizes(RegistryKey parameters, bool lock) {
    write_or_delete_values(std::move(parameters), lock, {{"GlobalMaxTcpWindowSize", 65536}, {"TcpWindowSize", 65536}});
}

}  // namespace

ResultPair set_tcp_protocol_parameters(Machine& machine, const LooseInteger& ttl, bool pmtu_discovery,
                                       bool pmtu_bh_detect, bool disable_global_buffer) {
    return guarded("Failed to set advanced TCP parameters: ", [&] {
        RegistryKey key = machine.registry.open(keys::tcpip_parameters, Access::write);
        key.set("DefaultTTL", ttl.value());
        key.set("EnablePMTUDiscovery", pmtu_discovery ? 1 : 0);
        key.set("EnablePMTUBHDetect", pmtu_bh_detect ? 1 : 0);
        // The key is moved away here, so any further write through it must come before this line.
        lock_window_sizes(std::move(key), disable_global_buffer);
        return fmt::format("Advanced TCP parameters set (TTL={}, PMTU={}, GlobalBuffer={}).", ttl.text(),
                           pmtu_bh_detect ? "Robust" : "Standard", disable_global_buffer ? "Disabled" : "Enabled");
    });
}

ResultPair set_initial_congestion_window(Machine& machine, const LooseInteger& iw_value) {
    return guarded("設定 InitialCongestionWindow 失敗: ", [&] {
        // A request for 1 is stored and reported as 2, and one for 100 as 64.
        const std::int64_t segments = iw_value.clamp(2, 64);
        machine.registry.open(keys::tcpip_parameters, Access::write).set("InitialCongestionWindow", segments);
        return fmt::format("TCP 初始擁塞視窗 (IW) 已設定為 {}。", segments);
    });
}

ResultPair set_disable_tcp_buffering(Machine& machine, bool enable) {
    return guarded("設定 TCP 緩衝失敗: ", [&] {
        // `create` makes the key if it is missing, where the other setters here use `open`.
        lock_window_sizes(machine.registry.create(keys::tcpip_parameters), enable);
        return fmt::format("TCP 緩衝鎖死已 {}。", enable ? "啟用" : "還原");
    });
}

ResultPair set_tcp_connection_optimization(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定TCP連接優化失敗："), [&] {
        // Off writes a fixed set of values and deletes none. `Tcp1323Opts` is a pair of bits: 1
        // allows window scaling, 2 adds timestamps, so 3 is both and 1 keeps scaling alone.
        // `SackOpts` and `EnablePMTUDiscovery` stay 1 either way, so switching off also overrides
        // an earlier `set_sack(false)`.
        write_values(machine.registry.open(keys::tcpip_parameters, Access::write),
                     {{"Tcp1323Opts", enable ? 3 : 1},
                      {"SackOpts", 1},
                      {"DefaultTTL", enable ? 64 : 128},
                      {"EnablePMTUDiscovery", 1},
                      {"EnablePMTUBHDetect", enable ? 1 : 0}});
        return "TCP連接優化設定已更新。";
    });
}

ResultPair set_tcp_max_connections(Machine& machine, const LooseInteger& limit) {
    return guarded(with_admin_hint("設定 TCP 連線上限失敗："), [&] {
        RegistryKey key = machine.registry.open(keys::tcpip_parameters, Access::write);
        key.set("MaxConnectionsPerServer", limit.value());
        key.set("MaxConnectionsPer1_0Server", limit.value());
        return fmt::format("TCP 連線上限已設定為 {}。", limit.as_written());
    });
}

}  // namespace kestrova
