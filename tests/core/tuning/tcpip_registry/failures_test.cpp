// Missing keys, refusals and bad arguments.

#include <cmath>

#include "tests/core/tuning/tcpip_registry/setters.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// What a setter does when its key is absent from an empty registry: it fails, it succeeds and
// creates the key, or it succeeds and leaves the registry empty.
enum class MissingKey { fails, is_created, is_fine };

// One setter call with the text its failure message must start with. The call is deferred, so a
// test can first deny access or clear the registry and then run it.
struct Failure {
    Step call;
    std::string prefix;
    // Failing is the common case, so rows name this field only when the setter copes with a
    // missing key.
    MissingKey missing_key = MissingKey::fails;
};

// The table serves both the test without rights and the test with missing keys. LLMNR and delivery
// optimization appear twice because applying them creates the policy key, while restoring them
// accepts its absence. Some other setters, such as set_disable_tcp_buffering, create the key even
// when called with false. set_ndu_disabled is left out, since it reports a refusal as a success.
std::vector<Failure> every_failure(const std::string& guid) {
    using enum MissingKey;
    // Goes between the prefix and the system's text in the messages of some setters, so it is part
    // of what those rows compare.
    const std::string hint = "\n請以管理員身份執行程式\n錯誤: ";
    return {
        {call<set_tcp_protocol_parameters>(64, true, true, true), "Failed to set advanced TCP parameters: "},
        {call<set_initial_congestion_window>(10), "設定 InitialCongestionWindow 失敗: "},
        {call<set_disable_tcp_buffering>(false), "設定 TCP 緩衝失敗: ", is_created},
        {call<set_tcp_connection_optimization>(true), "設定TCP連接優化失敗：" + hint},
        {call<set_tcp_max_connections>(300), "設定 TCP 連線上限失敗：" + hint},
        {call<set_tcp_delayed_ack>(guid, 5), "設定 TcpDelAckTicks 失敗："},
        {call<set_fast_hit_reg>(false), "設定 HitReg 快速重傳失敗："},
        {call<set_tcp_max_dup_acks>(2), "設定 TCP Max Dup ACKs 失敗："},
        {call<set_sack>(true), "設定 SACK 失敗："},
        {call<set_tcp_retransmission_aggressiveness>(3, 3), "設定 TCP 重傳參數失敗："},
        {call<set_initial_rto>(0), "設定 InitialRTO 失敗：" + hint},
        {call<set_tcp_parameters>(guid, 1, 1, true), "修改註冊表失敗：" + hint},
        {call<set_nagle_per_interface>(guid, true), "設定介面 Nagle 失敗: "},
        {call<set_tcp_as_udp_simulation>(guid, true), "設定 TCP 偽裝 UDP 模式失敗: ", is_created},
        {call<delete_tcpip_parameter>("InitialRto"), "還原 InitialRto 失敗：", is_fine},
        {call<set_tcp_timewait_delay>(30), "設定 TCP TimeWait Delay 失敗："},
        {call<set_afd_buffering_parameters>(false), "設定 AFD 參數失敗: ", is_created},
        {call<set_force_packet_flush>(false), "設定封包強制 Flush 失敗: ", is_created},
        {call<set_network_buffer_optimization>(false), "設定網路緩衝區優化失敗：" + hint},
        {call<set_tcp_global_aggressive>(true), "設定 TCP 全局參數失敗: "},
        {call<set_disable_task_offload>(false), "設定 Task Offload 失敗："},
        {call<set_media_sensing>(true), "設定 Media Sensing 失敗：" + hint},
        {call<set_llmnr>(true), "設定 LLMNR 失敗：", is_created},
        {call<set_llmnr>(false), "設定 LLMNR 失敗：", is_fine},
        {call<set_netbios>(guid, true), "設定 NetBIOS 失敗：" + hint},
        {call<set_dns_cache_optimization>(false), "設定DNS快取優化失敗：" + hint},
        {call<reset_ndu_service>(), "還原 NDU 服務失敗："},
        {call<set_qos_scheduler>(true), "設定 QoS 封包排程器失敗：" + hint},
        {call<set_delivery_optimization>(true), "設定傳遞優化失敗：" + hint, is_created},
        {call<set_delivery_optimization>(false), "設定傳遞優化失敗：" + hint, is_fine},
        {call<set_background_apps>(true), "設定背景應用程式失敗：\n錯誤: "},
    };
}

using RegistryFailures = PcTest;

TEST_F(RegistryFailures, WithoutRightsEverySetterGivesItsPrefixAndTheSystemsText) {
    // Restoring these two policies succeeds when their keys are missing. The keys must therefore
    // exist before access is denied, or the rows that pass false would have nothing to be refused.
    ASSERT_TRUE(set_llmnr(machine, true).success);
    ASSERT_TRUE(set_delivery_optimization(machine, true).success);
    pc.registry.deny({Hive::local_machine, "SYSTEM"});
    pc.registry.deny({Hive::local_machine, "SOFTWARE"});
    pc.registry.deny({Hive::current_user, "SOFTWARE"});
    // Taken after the preparation above and before the calls in the table, so the final comparison
    // shows that no refused setter left a change behind.
    const auto before = pc.registry.snapshot();

    for (const Failure& failure : every_failure(guid)) {
        const ResultPair result = failure.call.run(machine);
        EXPECT_FALSE(result.success) << failure.prefix;
        // Error 5 is the Windows code for access denied.
        EXPECT_THAT(result.msg, StartsWith(failure.prefix + "[WinError 5]"));
    }
    // Disabling NDU treats the same refusal as a skip with success = true, so it is checked apart
    // from the table.
    const ResultPair skipped = set_ndu_disabled(machine, true);
    EXPECT_TRUE(skipped.success);
    EXPECT_THAT(skipped.msg, StartsWith("NDU 設定已跳過：[WinError 5]"));
    EXPECT_EQ(pc.registry.snapshot(), before);
}

// A setter must succeed unless its row says fails, and the registry must differ from the empty one
// exactly when the row says is_created.
TEST_F(RegistryFailures, OnlySomeSettersCreateAMissingKey) {
    for (const Failure& failure : every_failure(guid)) {
        SCOPED_TRACE(failure.prefix);
        // Clearing in each round keeps a key created by one row from helping the next.
        pc.registry.clear();
        const auto empty = pc.registry.snapshot();
        EXPECT_EQ(failure.call.run(machine).success, failure.missing_key != MissingKey::fails);
        EXPECT_EQ(pc.registry.snapshot() != empty, failure.missing_key == MissingKey::is_created);
    }

    // The last row of the table left the registry empty. With the Tcpip key put back alone,
    // restoring the aggressive parameters succeeds and creates the LanmanServer key, although
    // there is nothing in it to delete. The table row covers the other half: without the Tcpip key
    // the setter fails.
    const KeyPath file_server = service_key(R"(LanmanServer\Parameters)");
    pc.registry.put(stack_key);
    EXPECT_TRUE(set_tcp_global_aggressive(machine, false).success);
    EXPECT_TRUE(pc.registry.has(file_server));
}

// The GUID is appended to a registry path. An empty one would name the parent key, a backslash
// could reach the same key by another spelling or a subkey, and an embedded NUL would cut the name
// short in a Windows call. The setters must refuse these before they write to the interface key or
// to the shared Tcpip key.
TEST_F(RegistryFailures, AGuidThatWouldNameAnotherKeyTouchesNothing) {
    const auto before = pc.registry.snapshot();
    for (const std::string& bad : {std::string(), guid + "\\", guid + "\\Sub", guid + '\0' + "x"}) {
        for (const Step& setter : {call<set_tcp_parameters>(bad, 1, 1, true), call<set_nagle_per_interface>(bad, true),
                                   call<set_tcp_as_udp_simulation>(bad, true), call<set_netbios>(bad, false)}) {
            EXPECT_FALSE(setter.run(machine).success) << bad;
        }
    }
    EXPECT_EQ(pc.registry.snapshot(), before);
}

// DefaultTTL is the third value this setter writes. The first two stay in place without a
// rollback, and the two that would follow are not attempted.
TEST_F(RegistryFailures, ARefusalPartWayKeepsWhatWasDoneAndStops) {
    pc.registry.deny_value(stack_key, "DefaultTTL");
    EXPECT_FALSE(set_tcp_connection_optimization(machine, true).success);
    EXPECT_THAT(pc.registry.journal(), ElementsAre("Tcp1323Opts", "SackOpts"));
}

TEST_F(RegistryFailures, RestoringPassesOverAMissingValueButNotOverARefusal) {
    const KeyPath afd = service_key(R"(Afd\Parameters)");
    // Three of the five values exist. Restoring passes over the missing FastCopyReceiveThreshold,
    // deletes DynamicBacklogGrowthDelta, passes over MaximumDynamicBacklog and stops at the
    // refused MinimumDynamicBacklog, so EnableDynamicBacklog is still there.
    pc.registry.put(afd,
                    {{"DynamicBacklogGrowthDelta", 1u}, {"MinimumDynamicBacklog", 1u}, {"EnableDynamicBacklog", 1u}});
    pc.registry.deny_value(afd, "MinimumDynamicBacklog");

    EXPECT_FALSE(set_network_buffer_optimization(machine, false).success);
    EXPECT_FALSE(pc.registry.value(afd, "DynamicBacklogGrowthDelta"));
    EXPECT_TRUE(pc.registry.value(afd, "EnableDynamicBacklog"));
}

// The second array starts just outside both ends of a DWORD: -1, and 4294967296, which is one more
// than the largest value. These setters must refuse such numbers rather than wrap or clamp them.
TEST_F(RegistryFailures, ANumberThatIsNoDwordIsNeverWritten) {
    const LooseInteger no_numbers[]{LooseInteger::parse("abc"), NAN, INFINITY};
    const LooseInteger out_of_range[]{-1, 4294967296, 1e30};
    // Both arrays need the same length, because the pointers in this list must have one common
    // type.
    for (const auto* numbers : {&no_numbers, &out_of_range}) {
        for (const LooseInteger& number : *numbers) {
            EXPECT_FALSE(set_tcp_protocol_parameters(machine, number, true, true, true).success);
            EXPECT_FALSE(set_tcp_max_connections(machine, number).success);
            EXPECT_FALSE(set_tcp_max_dup_acks(machine, number).success);
            EXPECT_FALSE(set_tcp_timewait_delay(machine, number).success);
        }
    }
    // set_initial_rto is tried with the first array alone, since it accepts numbers beyond its
    // range: 9000 is stored as 5000 and a negative one restores the default.
    for (const LooseInteger& number : no_numbers) {
        EXPECT_FALSE(set_initial_rto(machine, number).success);
    }
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
}

// Both numbers are converted before the first write, so a bad second one cannot leave the first in
// the registry. When both are bad, the message names the first, as the row with 4294967296 and 'x'
// shows. The empty journals confirm that neither a registry change nor a command came before the
// refusal.
TEST_F(RegistryFailures, ASetterOfTwoNumbersWritesNeitherWhenOneIsRefused) {
    const std::string tcp = "修改註冊表失敗：\n請以管理員身份執行程式\n錯誤: ";
    const std::pair<Step, std::string> cases[] = {
        {call<set_tcp_parameters>(guid, 1, 4294967296, true), tcp + "4294967296 is outside the range of a REG_DWORD"},
        {call<set_tcp_parameters>(guid, 1, -1, false), tcp + "-1 is outside the range of a REG_DWORD"},
        {call<set_tcp_parameters>(guid, 1, LooseInteger::parse("x"), true), tcp + "'x' is not an integer"},
        {call<set_tcp_parameters>(guid, 4294967296, LooseInteger::parse("x"), true),
         tcp + "4294967296 is outside the range of a REG_DWORD"},
        {call<set_tcp_retransmission_aggressiveness>(3, LooseInteger(NAN)),
         "設定 TCP 重傳參數失敗：cannot convert nan to an integer"},
    };
    for (const auto& [setter, failure] : each_row(cases)) {
        EXPECT_EQ(setter.run(machine), (ResultPair{false, failure}));
    }
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

}  // namespace
}  // namespace kestrova
