// What each setter writes and deletes, in which order, and what it answers.

#include <source_location>

#include "tests/core/tuning/tcpip_registry/setters.h"

namespace kestrova {
namespace {

// Marks a value in the tables below that must be gone after the call.
constexpr std::nullopt_t deleted = std::nullopt;

// The values expected in one key. A key may appear in several entries in a row, which merely
// splits a long list: the order runs on from one entry to the next and is the order in which the
// setter must work.
struct KeyChanges {
    KeyPath key;
    std::vector<std::pair<std::string, std::optional<std::uint32_t>>> values;
};

class RegistryValues : public PcTest {
protected:
    /// Runs the call on a PC where each of the values holds something else, and expects exactly these changes.
    void expect(const Step& call, const std::string& message, const std::vector<KeyChanges>& changes,
                std::source_location where = std::source_location::current()) {
        // The default argument where is evaluated at the call of expect, so a failure is reported
        // with the line of the table that caused it.
        const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), message);
        pc.reset();
        // A second simulated PC serves as the model. It receives the expected changes directly,
        // and its whole registry is later compared with the one the setter worked on.
        simulated::Pc expected;
        std::vector<std::string> order;
        for (const auto& [key, values] : changes) {
            for (const auto& [name, data] : values) {
                // 77 occurs in none of the expected data, so a write that the setter leaves out
                // shows up, and a deletion has something to delete. This also makes the key exist
                // for setters that fail without it.
                pc.registry.put(key, {{name, 77u}});
                // The key stays in the model even when its values are all deleted, so a setter
                // that removed the key itself would fail the comparison.
                RegistryKey model = expected.registry.create(key);
                model.remove(name);
                if (data) model.set(name, *data);
                // The journal holds names of written and deleted values alike, without their keys,
                // so the expected order lists both kinds.
                order.push_back(name);
            }
        }
        EXPECT_EQ(call.run(machine), (ResultPair{true, message}));
        // Comparing whole registries also catches a change that the table does not mention.
        EXPECT_EQ(pc.registry.snapshot(), expected.registry.snapshot());
        EXPECT_EQ(pc.registry.journal(), order);
    }

    const KeyPath afd_key = service_key(R"(Afd\Parameters)");
};

// A TTL of 300 is stored as given, without a clamp. Switching the buffers off writes 65536 to both
// window values, and switching them on deletes both, which is also what set_disable_tcp_buffering
// does with true and false.
TEST_F(RegistryValues, WindowsAndProtocol) {
    expect(call<set_tcp_protocol_parameters>(300, false, true, true),
           "Advanced TCP parameters set (TTL=300, PMTU=Robust, GlobalBuffer=Disabled).",
           {{stack_key, {{"DefaultTTL", 300}, {"EnablePMTUDiscovery", 0}, {"EnablePMTUBHDetect", 1}}},
            {stack_key, {{"GlobalMaxTcpWindowSize", 65536}, {"TcpWindowSize", 65536}}}});
    expect(call<set_tcp_protocol_parameters>(64, true, false, false),
           "Advanced TCP parameters set (TTL=64, PMTU=Standard, GlobalBuffer=Enabled).",
           {{stack_key, {{"DefaultTTL", 64}, {"EnablePMTUDiscovery", 1}, {"EnablePMTUBHDetect", 0}}},
            {stack_key, {{"GlobalMaxTcpWindowSize", deleted}, {"TcpWindowSize", deleted}}}});
    expect(call<set_disable_tcp_buffering>(true), "TCP 緩衝鎖死已 啟用。",
           {{stack_key, {{"GlobalMaxTcpWindowSize", 65536}, {"TcpWindowSize", 65536}}}});
    expect(call<set_disable_tcp_buffering>(false), "TCP 緩衝鎖死已 還原。",
           {{stack_key, {{"GlobalMaxTcpWindowSize", deleted}, {"TcpWindowSize", deleted}}}});
    expect(call<set_tcp_connection_optimization>(true), "TCP連接優化設定已更新。",
           {{stack_key, {{"Tcp1323Opts", 3}, {"SackOpts", 1}, {"DefaultTTL", 64}}},
            {stack_key, {{"EnablePMTUDiscovery", 1}, {"EnablePMTUBHDetect", 1}}}});
    // Restoring writes fixed numbers here instead of deleting: Tcp1323Opts goes from 3 to 1 and
    // DefaultTTL from 64 to 128. SackOpts and EnablePMTUDiscovery are 1 in both directions.
    expect(call<set_tcp_connection_optimization>(false), "TCP連接優化設定已更新。",
           {{stack_key, {{"Tcp1323Opts", 1}, {"SackOpts", 1}, {"DefaultTTL", 128}}},
            {stack_key, {{"EnablePMTUDiscovery", 1}, {"EnablePMTUBHDetect", 0}}}});
}

// The messages give the clamped number, not the argument. The congestion window is held to 2 to
// 64, so -5 becomes 2 and 1e30 becomes 64 without overflowing.
TEST_F(RegistryValues, NumbersAreClampedHoweverLarge) {
    expect(call<set_initial_congestion_window>(-5), "TCP 初始擁塞視窗 (IW) 已設定為 2。",
           {{stack_key, {{"InitialCongestionWindow", 2}}}});
    expect(call<set_initial_congestion_window>(1e30), "TCP 初始擁塞視窗 (IW) 已設定為 64。",
           {{stack_key, {{"InitialCongestionWindow", 64}}}});
    // The range is 0 to 16. The value goes to the shared Tcpip key with an empty GUID and with a
    // real one, so the GUID does not choose the key.
    expect(call<set_tcp_delayed_ack>("", 20), "TCP 延遲確認 (TcpDelAckTicks) 已設定為 16。",
           {{stack_key, {{"TcpDelAckTicks", 16}}}});
    expect(call<set_tcp_delayed_ack>(guid, -3), "TCP 延遲確認 (TcpDelAckTicks) 已設定為 0。",
           {{stack_key, {{"TcpDelAckTicks", 0}}}});
    // Positive timeouts are held to 20 to 5000 milliseconds.
    expect(call<set_initial_rto>(1), "TCP 初始重傳逾時 (InitialRTO) 已設定為 20 毫秒。",
           {{stack_key, {{"InitialRto", 20}}}});
    expect(call<set_initial_rto>(9000), "TCP 初始重傳逾時 (InitialRTO) 已設定為 5000 毫秒。",
           {{stack_key, {{"InitialRto", 5000}}}});
    // A number that is zero or less after truncation means restore, so 0.5 counts as 0 and deletes
    // the value instead of being raised to 20.
    for (const double restore : {0.5, -1e30}) {
        expect(call<set_initial_rto>(restore), "InitialRTO 已還原為 Windows 預設值。",
               {{stack_key, {{"InitialRto", deleted}}}});
    }

    // Both counts are held to 1 to 10 independently: (14, 0) is stored as 10 and 1, and (0, 11) as
    // 1 and 10.
    const auto expect_counts = [&](const Step& retransmissions, std::uint32_t data, std::uint32_t connect) {
        expect(retransmissions, "TCP 重傳參數已設定（資料/連線重傳次數）。",
               {{stack_key, {{"TcpMaxDataRetransmissions", data}, {"TcpMaxConnectRetransmissions", connect}}}});
    };
    expect_counts(call<set_tcp_retransmission_aggressiveness>(default_max_data_retx, default_max_connect_retx), 3, 3);
    expect_counts(call<set_tcp_retransmission_aggressiveness>(14, 0), 10, 1);
    expect_counts(call<set_tcp_retransmission_aggressiveness>(0, 11), 1, 10);
}

// These messages quote the argument while the registry gets the converted number: " +300" keeps
// its space and sign but is stored as 300, and 2.5 is stored as 2.
TEST_F(RegistryValues, UnclampedNumbersAreRepeatedAsTheyWereWritten) {
    expect(call<set_tcp_max_connections>(LooseInteger::parse(" +300")), "TCP 連線上限已設定為  +300。",
           {{stack_key, {{"MaxConnectionsPerServer", 300}, {"MaxConnectionsPer1_0Server", 300}}}});
    expect(call<set_tcp_max_dup_acks>(2.5), "TCP Max Dup ACKs 已設定為 2.5。", {{stack_key, {{"TcpMaxDupAcks", 2}}}});
    // 4294967295 is the largest DWORD and must still be accepted.
    expect(call<set_tcp_timewait_delay>(4294967295), "TCP TimeWait Delay 已設定為 4294967295 秒。",
           {{stack_key, {{"TcpTimedWaitDelay", 4294967295}}}});
}

// The first two setters delete their value when switched off and answer with the same text both
// ways. SACK and media sensing write a number in both directions.
TEST_F(RegistryValues, GlobalSwitches) {
    for (const bool on : {true, false}) {
        const auto one_or_deleted = on ? std::optional<std::uint32_t>(1) : deleted;
        expect(call<set_fast_hit_reg>(on), "HitReg 快速重傳 (TcpMaxDupAcks=1) 已更新。",
               {{stack_key, {{"TcpMaxDupAcks", one_or_deleted}}}});
        expect(call<set_disable_task_offload>(on), "Task Offload（系統層）已更新。",
               {{stack_key, {{"DisableTaskOffload", one_or_deleted}}}});
    }
    expect(call<set_sack>(true), "SACK 已啟用。", {{stack_key, {{"SackOpts", 1}}}});
    expect(call<set_sack>(false), "SACK 已停用。", {{stack_key, {{"SackOpts", 0}}}});
    // The registry value is a disable flag, so enabling media sensing writes 0 and disabling it
    // writes 1.
    expect(call<set_media_sensing>(true), "Media Sensing 設定已更新。", {{stack_key, {{"DisableMediaSense", 0}}}});
    expect(call<set_media_sensing>(false), "Media Sensing 設定已更新。", {{stack_key, {{"DisableMediaSense", 1}}}});
}

// A missing value and a missing key get the same answer, and both count as success.
TEST_F(RegistryValues, DeletingAParameterTellsWhetherItWasThere) {
    expect(call<delete_tcpip_parameter>("InitialRto"), "InitialRto 已成功還原 (刪除)。",
           {{stack_key, {{"InitialRto", deleted}}}});
    const ResultPair absent{true, "InitialRto 本來就為預設值。"};
    // expect resets the PC before its call, not after it, so the value deleted just above is still
    // gone here.
    EXPECT_EQ(delete_tcpip_parameter(machine, "InitialRto"), absent);
    pc.registry.erase(stack_key);
    EXPECT_EQ(delete_tcpip_parameter(machine, "InitialRto"), absent);
}

TEST_F(RegistryValues, OneInterface) {
    const KeyPath key = interface_key(guid);
    // Success comes with an empty message. The last argument governs the two values in the shared
    // key: true writes 30 and 65534, false deletes both. The interface values are written either
    // way.
    expect(call<set_tcp_parameters>(guid, 1, 5, true), "",
           {{key, {{"TcpNoDelay", 1}, {"TcpAckFrequency", 5}}},
            {stack_key, {{"TcpTimedWaitDelay", 30}, {"MaxUserPort", 65534}}}});
    expect(call<set_tcp_parameters>(guid, 0, 2, false), "",
           {{key, {{"TcpNoDelay", 0}, {"TcpAckFrequency", 2}}},
            {stack_key, {{"TcpTimedWaitDelay", deleted}, {"MaxUserPort", deleted}}}});
    // The flag means that Nagle is disabled, so true writes 1 to both values.
    expect(call<set_nagle_per_interface>(guid, true), "介面層 Nagle 已停用。",
           {{key, {{"TcpNoDelay", 1}, {"TCPNoNagle", 1}}}});
    expect(call<set_nagle_per_interface>(guid, false), "介面層 Nagle 已啟用。",
           {{key, {{"TcpNoDelay", 0}, {"TCPNoNagle", 0}}}});
    expect(call<set_tcp_as_udp_simulation>(guid, true), "TCP 偽裝 UDP 模式已 啟用。",
           {{key, {{"TcpNoDelay", 1}, {"TcpAckFrequency", 1}}}, {stack_key, {{"TcpDelAckTicks", 0}}}});
    // Restoring treats the two keys differently: the interface values are set to 0 and 2, while
    // TcpDelAckTicks is deleted.
    expect(call<set_tcp_as_udp_simulation>(guid, false), "TCP 偽裝 UDP 模式已 還原。",
           {{key, {{"TcpNoDelay", 0}, {"TcpAckFrequency", 2}}}, {stack_key, {{"TcpDelAckTicks", deleted}}}});

    // NetBT names its interface keys with Tcpip_ in front of the GUID, so interface_key cannot be
    // used.
    const KeyPath netbios = service_key(R"(NetBT\Parameters\Interfaces\Tcpip_)" + guid);
    // Off is stored as 2 and on as 0, and the message is the same for both.
    expect(call<set_netbios>(guid, false), "NetBIOS over TCP/IP 設定已更新。", {{netbios, {{"NetbiosOptions", 2}}}});
    expect(call<set_netbios>(guid, true), "NetBIOS over TCP/IP 設定已更新。", {{netbios, {{"NetbiosOptions", 0}}}});
}

TEST_F(RegistryValues, SetsThatAreRestoredByDeletion) {
    for (const bool on : {true, false}) {
        // Gives the number when applying and a deletion when restoring, so one table checks both
        // directions with the same names in the same order.
        const auto tuned = [&](std::uint32_t data) { return on ? std::optional(data) : deleted; };
        expect(call<set_afd_buffering_parameters>(on),
               on ? "AFD Socket 層緩衝已 停用 (低延遲模式)。" : "AFD Socket 層緩衝已 還原預設。",
               {{afd_key, {{"FastSendDatagramThreshold", tuned(65536)}}},
                {afd_key, {{"DefaultSendWindow", tuned(0)}, {"DefaultReceiveWindow", tuned(0)}}}});
        // This writes the same value as the AFD setter above, with 65535 instead of 65536. The
        // later of the two calls decides the number, and restoring either one deletes it for both.
        expect(call<set_force_packet_flush>(on), on ? "封包強制 Flush 已 啟用。" : "封包強制 Flush 已 還原。",
               {{afd_key, {{"FastSendDatagramThreshold", tuned(65535)}}}});
        // The order of these five values matters to the failure test that stops a restore part
        // way.
        expect(call<set_network_buffer_optimization>(on), "網路緩衝區優化設定已更新。",
               {{afd_key, {{"FastCopyReceiveThreshold", tuned(2048)}, {"DynamicBacklogGrowthDelta", tuned(20)}}},
                {afd_key, {{"MaximumDynamicBacklog", tuned(65535)}, {"MinimumDynamicBacklog", tuned(50)}}},
                {afd_key, {{"EnableDynamicBacklog", tuned(1)}}}});
        // The setter works on two keys, first Tcpip and then LanmanServer.
        expect(call<set_tcp_global_aggressive>(on), on ? "TCP 全局極限參數已啟用。" : "TCP 全局極限參數已還原。",
               {{stack_key, {{"SynAttackProtect", tuned(0)}, {"DefaultTTL", tuned(64)}}},
                {stack_key, {{"EnablePMTUDiscovery", tuned(1)}, {"EnablePMTUBHDetect", tuned(0)}}},
                {service_key(R"(LanmanServer\Parameters)"), {{"IRPStackSize", tuned(32)}}}});

        const KeyPath cache = service_key(R"(Dnscache\Parameters)");
        expect(call<set_dns_cache_optimization>(on), "DNS快取優化設定已更新。",
               {{cache, {{"MaxCacheEntryTtlLimit", tuned(86400)}, {"MaxSOACacheEntryTtlLimit", tuned(300)}}},
                {cache, {{"NegativeCacheTime", tuned(0)}, {"NetFailureCacheTime", tuned(0)}}}});
        // Passing the default constant in the applying round also checks that it is true: with
        // false the value would be deleted and the table would not match.
        expect(call<set_llmnr>(on ? default_llmnr_disable : false), on ? "LLMNR 已停用。" : "LLMNR 已還原。",
               {{{Hive::local_machine, R"(SOFTWARE\Policies\Microsoft\Windows NT\DNSClient)"},
                 {{"EnableMulticast", tuned(0)}}}});
        expect(call<set_delivery_optimization>(on),
               on ? "Windows Update 傳遞優化已禁用。" : "Windows Update 傳遞優化已還原。",
               {{{Hive::local_machine, R"(SOFTWARE\Policies\Microsoft\Windows\DeliveryOptimization)"},
                 {{"DODownloadMode", tuned(0)}}}});
    }
}

// These setters write a number in both directions instead of deleting. For Ndu, Start is 4 when
// the service is disabled and 2 when it starts automatically. reset_ndu_service writes the same 2
// as set_ndu_disabled with false and differs in its message.
TEST_F(RegistryValues, Services) {
    const KeyPath ndu = service_key("Ndu");
    expect(call<set_ndu_disabled>(default_ndu_disable), "NDU 服務已停用（可能需重啟）。", {{ndu, {{"Start", 4}}}});
    expect(call<set_ndu_disabled>(false), "NDU 服務已還原（可能需重啟）。", {{ndu, {{"Start", 2}}}});
    expect(call<reset_ndu_service>(), "NDU 服務已還原為預設值 (自動)。", {{ndu, {{"Start", 2}}}});

    // This setting belongs to the user, so the key lies in the current user hive, unlike the
    // others in these tests.
    const KeyPath apps{Hive::current_user, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\BackgroundAccessApplications)"};
    for (const bool on : {true, false}) {
        // Both flags choose between 0 and 1 but run opposite ways: on writes 0 to
        // NonBestEffortLimit and 1 to GlobalUserDisabled.
        expect(call<set_qos_scheduler>(on), "QoS 封包排程器設定已更新。",
               {{service_key(R"(Psched\Parameters)"), {{"NonBestEffortLimit", on ? 0 : 1}}}});
        expect(call<set_background_apps>(on), "背景應用程式設定已更新。請重新啟動電腦以生效。",
               {{apps, {{"GlobalUserDisabled", on ? 1 : 0}}}});
    }
}

}  // namespace
}  // namespace kestrova
