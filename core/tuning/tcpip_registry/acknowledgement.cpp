/*
 * Sets how the stack times acknowledgements and retransmissions, through values under the one
 * global TCP/IP parameters key. Each setter opens that key for writing inside `guarded`, whose
 * first argument heads the text of an error. Two setters share `TcpMaxDupAcks`, so the later call
 * decides it. Some setters go back to the default by deleting their value, while others store an
 * explicit number both ways.
 */
#include "core/tuning/tcpip_registry/acknowledgement.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {

ResultPair set_tcp_delayed_ack(Machine& machine, std::string_view /*guid*/, const LooseInteger& ticks) {
    return guarded("設定 TcpDelAckTicks 失敗：", [&] {
        // The clamped number is both stored and reported, so a request for 40 gives 16 in the
        // message too. `set_tcp_as_udp_simulation` writes and deletes this same value.
        const std::int64_t delay = ticks.clamp(0, 16);
        machine.registry.open(keys::tcpip_parameters, Access::write).set("TcpDelAckTicks", delay);
        return fmt::format("TCP 延遲確認 (TcpDelAckTicks) 已設定為 {}。", delay);
    });
}

ResultPair set_fast_hit_reg(Machine& machine, bool enable) {
    return guarded("設定 HitReg 快速重傳失敗：", [&] {
        // False deletes the value, even one that `set_tcp_max_dup_acks` wrote.
        write_or_delete_values(machine.registry.open(keys::tcpip_parameters, Access::write), enable,
                               {{"TcpMaxDupAcks", 1}});
        return "HitReg 快速重傳 (TcpMaxDupAcks=1) 已更新。";
    });
}

ResultPair set_tcp_max_dup_acks(Machine& machine, const LooseInteger& count) {
    return guarded("設定 TCP Max Dup ACKs 失敗：", [&] {
        machine.registry.open(keys::tcpip_parameters, Access::write).set("TcpMaxDupAcks", count.value());
        return fmt::format("TCP Max Dup ACKs 已設定為 {}。", count.as_written());
    });
}

ResultPair set_sack(Machine& machine, bool enable) {
    return guarded("設定 SACK 失敗：", [&] {
        // Off is stored as 0; the value is not deleted.
        machine.registry.open(keys::tcpip_parameters, Access::write).set("SackOpts", enable ? 1 : 0);
        return fmt::format("SACK 已{}。", enable ? "啟用" : "停用");
    });
}

ResultPair set_tcp_retransmission_aggressiveness(Machine& machine, const LooseInteger& max_data_retx,
                                                 const LooseInteger& max_connect_retx) {
    return guarded("設定 TCP 重傳參數失敗：", [&] {
        // 0 retries become 1, and 25 become 10.
        const NumberValues counts{{"TcpMaxDataRetransmissions", max_data_retx.clamp(1, 10)},
                                  {"TcpMaxConnectRetransmissions", max_connect_retx.clamp(1, 10)}};
        write_values(machine.registry.open(keys::tcpip_parameters, Access::write), counts);
        return "TCP 重傳參數已設定（資料/連線重傳次數）。";
    });
}

ResultPair set_initial_rto(Machine& machine, const LooseInteger& milliseconds) {
    return guarded(with_admin_hint("設定 InitialRTO 失敗："), [&]() -> std::string {
        // Clamping to 0..1 turns zero and negative numbers into 0, which asks for a restore. This
        // must be tested on the raw request, since the clamp below would turn 0 into 20.
        const bool restore = milliseconds.clamp(0, 1) == 0;
        const std::int64_t timeout = milliseconds.clamp(20, 5000);
        // A restore deletes the value and leaves `timeout` unused. Otherwise 5 is stored as 20,
        // and 9000 as 5000.
        write_or_delete_values(machine.registry.open(keys::tcpip_parameters, Access::write), !restore,
                               {{"InitialRto", timeout}});
        if (restore) return "InitialRTO 已還原為 Windows 預設值。";
        return fmt::format("TCP 初始重傳逾時 (InitialRTO) 已設定為 {} 毫秒。", timeout);
    });
}

}  // namespace kestrova
