/*
 * Controls Nagle's algorithm and acknowledgement frequency through values under one interface's
 * key, chosen by GUID. Two of the setters also touch the global parameters key, so their effect
 * reaches beyond that interface. All three write `TcpNoDelay`, so the last call decides it.
 */
#include "core/tuning/tcpip_registry/nagle.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {

ResultPair set_tcp_parameters(Machine& machine, std::string_view guid, const LooseInteger& tcp_nodelay_val,
                              const LooseInteger& tcp_ack_freq_val, bool set_ping_optimizations) {
    return guarded(with_admin_hint("修改註冊表失敗："), [&] {
        // Both numbers are checked before the first is written, and a missing interface is told before either.
        RegistryKey key = machine.registry.open(keys::tcpip_interface(guid), Access::write);
        const NumberValues values{{"TcpNoDelay", as_dword(tcp_nodelay_val.value())},
                                  {"TcpAckFrequency", as_dword(tcp_ack_freq_val.value())}};
        write_values(std::move(key), values);
        // False deletes both global values, including a `TcpTimedWaitDelay` that
        // `set_tcp_timewait_delay` wrote.
        write_or_delete_values(machine.registry.open(keys::tcpip_parameters, Access::write), set_ping_optimizations,
                               {{"TcpTimedWaitDelay", 30}, {"MaxUserPort", 65534}});
        return "";
    });
}

ResultPair set_nagle_per_interface(Machine& machine, std::string_view guid, bool disable) {
    return guarded("設定介面 Nagle 失敗: ", [&] {
        // Switching Nagle back on stores 0 in both values and does not delete them.
        write_values(machine.registry.open(keys::tcpip_interface(guid), Access::write),
                     {{"TcpNoDelay", disable ? 1 : 0}, {"TCPNoNagle", disable ? 1 : 0}});
        return fmt::format("介面層 Nagle 已{}。", disable ? "停用" : "啟用");
    });
}

ResultPair set_tcp_as_udp_simulation(Machine& machine, std::string_view guid, bool enable) {
    return guarded("設定 TCP 偽裝 UDP 模式失敗: ", [&] {
        // Restoring writes 0 and 2, so Nagle is on again and every second segment is acknowledged.
        write_values(machine.registry.create(keys::tcpip_interface(guid)),
                     {{"TcpNoDelay", enable ? 1 : 0}, {"TcpAckFrequency", enable ? 1 : 2}});
        // This delay is global: a restore deletes it for all interfaces, even if
        // `set_tcp_delayed_ack` set it.
        write_or_delete_values(machine.registry.create(keys::tcpip_parameters), enable, {{"TcpDelAckTicks", 0}});
        return fmt::format("TCP 偽裝 UDP 模式已 {}。", enable ? "啟用" : "還原");
    });
}

}  // namespace kestrova
