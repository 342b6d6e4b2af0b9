#include "core/tuning/adapter/driver_properties.h"

#include <cmath>

#include "core/foundation/keys.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace testing;
using simulated::adapter_class_subkey;

class DriverProperties : public PcTest {
protected:
    /// What was written to one driver key, in order: "name=data name=data".
    std::string written(int index = 0) {
        std::vector<std::string> pairs;
        for (const std::string& name : pc.registry.journal()) {
            const auto data = pc.registry.value(adapter_class_subkey(index), name);
            if (data) pairs.push_back(name + "=" + std::get<std::string>(*data));
        }
        return join(pairs, " ");
    }
};

TEST_F(DriverProperties, EachSetterWritesItsKeywordsAsText) {
    const struct {
        Step call;
        std::string keywords;
        std::string msg;
    } cases[] = {
        {step<set_adapter_properties>("", guid, true, false, true, false),
         "*LsoV2IPv4=0 *InterruptModeration=1 *TCPChecksumOffloadIPv4=0 *UDPChecksumOffloadIPv4=3 "
         "*ReceiveBuffers=512 *TransmitBuffers=512",
         "NIC " + guid + " properties updated (Buffers: RX=512, TX=512)."},
        {step<set_adapter_properties>("", guid, true, true, false, false, 256, 4096),
         "*LsoV2IPv4=0 *InterruptModeration=0 *TCPChecksumOffloadIPv4=3 *UDPChecksumOffloadIPv4=3 "
         "*ReceiveBuffers=256 *TransmitBuffers=4096",
         "NIC " + guid + " properties updated (Buffers: RX=256, TX=4096)."},
        {step<set_adapter_properties>("", guid, false, false, false, true),
         "*LsoV2IPv4=1 *InterruptModeration=1 *TCPChecksumOffloadIPv4=3 *UDPChecksumOffloadIPv4=0 "
         "*ReceiveBuffers=512 *TransmitBuffers=512",
         "NIC " + guid + " properties updated (Buffers: RX=512, TX=512)."},
        {step<set_nic_flow_control>("", guid, true), "*FlowControl=0 FlowControl=0 FlowControlCap=0",
         "NIC 流量控制已停用。"},
        {step<set_nic_flow_control>("", guid, false), "*FlowControl=3 FlowControl=3 FlowControlCap=3",
         "NIC 流量控制已還原。"},
        {step<set_nic_advanced_aggressive>("", guid, true),
         "*JumboPacket=1514 ReceiveThrottleEnable=0 *InterruptModeration=0 WaitAutoNegComplete=0 SpeedDuplex=0 "
         "EnableAdaptiveIFS=0",
         "NIC 進階極限設定已啟用。"},
        {step<set_nic_advanced_aggressive>("", guid, false),
         "*JumboPacket=1514 ReceiveThrottleEnable=1 *InterruptModeration=1 WaitAutoNegComplete=1 SpeedDuplex=0 "
         "EnableAdaptiveIFS=1",
         "NIC 進階極限設定已還原。"},
        {step<set_adapter_rss>("", guid, true), "*RSS=1 RSS=1", "NIC RSS 設定已更新。"},
        {step<set_adapter_eee_green>("", guid, true), "*EEE=0 EEE=0 EEELinkAdvertisement=0 EnableGreenEthernet=0",
         "NIC EEE/Green 設定已更新。"},
        {step<set_interrupt_moderation>("", guid, false), "*InterruptModeration=1 ITR=1 *ITR=1",
         "網卡 " + guid + " 的中斷調節已更新。"},
    };
    for (const auto& [call, keywords, msg] : each_row(cases)) {
        pc.reset();
        EXPECT_EQ(call.run(machine), (ResultPair{true, msg}));
        EXPECT_EQ(written(), keywords);
    }
}

TEST_F(DriverProperties, TellsAMissingAdapterFromARefusedOne) {
    const struct {
        Step call;
        ResultPair not_found;
        std::string failure_prefix;
    } cases[] = {
        {step<set_adapter_properties>("", guid, true, true, true, true),
         {false, "Could not find the specified network adapter GUID."},
         "Failed to set adapter properties: "},
        {step<set_nic_flow_control>("", guid, true), {true, "未找到流量控制選項，已跳過。"}, "設定流量控制失敗: "},
        {step<set_nic_advanced_aggressive>("", guid, true),
         {true, "未找到 NIC 進階設定，已跳過。"},
         "設定 NIC 進階失敗: "},
        {step<set_adapter_rss>("", guid, true), {false, "找不到指定的網路介面卡或不支援 RSS。"}, "設定 NIC RSS 失敗："},
        {step<set_adapter_eee_green>("", guid, true),
         {true, "未找到可設定的 EEE/Green 項，已跳過。"},
         "設定 NIC EEE/Green 失敗："},
        {step<set_interrupt_moderation>("", guid, true),
         {true, "未找到可設定的中斷調節選項，已跳過。"},
         "設定中斷調節失敗: "},
    };
    for (const auto& [call, not_found, failure_prefix] : each_row(cases)) {
        pc.reset();
        pc.registry.deny(keys::adapter_class);
        EXPECT_THAT(call.run(machine), FieldsAre(false, StartsWith(failure_prefix + "[WinError 5]")));
        pc.registry.erase(adapter_class_subkey(0));
        EXPECT_EQ(call.run(machine), not_found);
        pc.registry.erase(keys::adapter_class);
        EXPECT_THAT(call.run(machine), FieldsAre(false, StartsWith(failure_prefix + "[WinError 2]")));
    }
}

TEST_F(DriverProperties, WritesOnlyTheFirstMatchBehindKeysThatAreClosedOrOdd) {
    pc.registry.deny_reading(adapter_class_subkey(0));
    pc.registry.deny(adapter_class_subkey(1));
    pc.registry.put(adapter_class_subkey(2), {{"NetCfgInstanceId", OtherData{}}});
    pc.registry.put(adapter_class_subkey(3), {{"NetCfgInstanceId", "{Ab}"}});
    pc.registry.put(adapter_class_subkey(4), {{"NetCfgInstanceId", "{Ab}"}});

    EXPECT_FALSE(set_adapter_rss(machine, "Ab", false).success);
    EXPECT_TRUE(set_adapter_rss(machine, "{aB}", false).success);

    EXPECT_EQ(written(3), "*RSS=0 RSS=0");
    EXPECT_EQ(written(4), "");
}

TEST_F(DriverProperties, ARefusedKeywordFailsTheSetterButNotTheOtherKeywords) {
    pc.registry.deny_value(adapter_class_subkey(0), "*InterruptModeration");

    EXPECT_THAT(set_interrupt_moderation(machine, guid, true),
                FieldsAre(false, StartsWith("設定中斷調節失敗: [WinError 5]")));
    EXPECT_EQ(written(), "ITR=0 *ITR=0");
}

TEST_F(DriverProperties, ABufferCountThatIsNoNumberWritesNothing) {
    EXPECT_FALSE(set_adapter_properties(machine, guid, true, true, true, true, 512, std::nan("")).success);
    EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace kestrova
