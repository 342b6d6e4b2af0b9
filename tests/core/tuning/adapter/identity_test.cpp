#include "core/tuning/adapter/identity.h"

#include "core/foundation/keys.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace testing;
using simulated::adapter_class_subkey;
using simulated::wired_adapter;
using simulated::wireless_adapter;
using Failure = simulated::Answer::Failure;

class Enumeration : public PcTest {
protected:
    simulated::Toolkit toolkit;
};

TEST_F(Enumeration, ListsEachDescriptionOnceAndPassesOverWhatIsNoAdapter) {
    const simulated::Registry::Values later_keys[] = {
        {{"DriverDesc", "Closed"}, {"NetCfgInstanceId", "{2}"}},
        {{"DriverDesc", "No GUID"}},
        {{"NetCfgInstanceId", "{4}"}},
        {{"DriverDesc", "@oem7.inf,%name%"}, {"NetCfgInstanceId", "{5}"}},
        {{"DriverDesc", OtherData{}}, {"NetCfgInstanceId", "{6}"}},
        {{"DriverDesc", "A dongle"}, {"NetCfgInstanceId", "{7}"}},
        {{"DriverDesc", wired_adapter.description}, {"NetCfgInstanceId", "{8}"}},
    };
    for (int index = 2; const auto& values : later_keys) {
        pc.registry.put(adapter_class_subkey(index++), values);
    }
    pc.registry.deny_reading(adapter_class_subkey(2));

    const NetworkInterfaces interfaces = find_network_interfaces(machine, toolkit);

    EXPECT_EQ(interfaces, (NetworkInterfaces{{wired_adapter.description, "{8}"},
                                             {wireless_adapter.description, wireless_adapter.guid},
                                             {"A dongle", "{7}"}}));
    EXPECT_EQ(guid_of(interfaces, "A dongle"), "{7}");
    EXPECT_EQ(guid_of(interfaces, "Closed"), std::nullopt);
    EXPECT_THAT(toolkit.popups, IsEmpty());
}

TEST_F(Enumeration, ShowsWhyTheClassKeyCannotBeRead) {
    pc.registry.erase(keys::adapter_class);

    EXPECT_THAT(find_network_interfaces(machine, toolkit), IsEmpty());

    ASSERT_EQ(toolkit.popups.size(), 1U);
    EXPECT_EQ(toolkit.popups[0].kind, ui::Popup::Kind::scrolled);
    EXPECT_EQ(toolkit.popups[0].size, (ui::Size{80, 10}));
    EXPECT_THAT(toolkit.popups[0].texts,
                ElementsAre("錯誤", StartsWith("無法讀取網路介面卡資訊。\n錯誤: [WinError 2]")));
}

using Alias = PcTest;

TEST_F(Alias, ComesFromPowerShellWithOrWithoutBraces) {
    EXPECT_EQ(get_interface_alias_by_guid(machine, guid), "Ethernet");
    EXPECT_EQ(get_interface_alias_by_guid(machine, guid.substr(1, 36)), "Ethernet");

    pc.commands.reset();
    pc.commands.answer("Get-NetAdapter", {.out = "\r\n乙太網路 2 \r\nWi-Fi\r\n"});
    EXPECT_EQ(get_interface_alias_by_guid(machine, "{aB-1}"), "乙太網路 2");
    EXPECT_THAT(pc.commands.journal(),
                ElementsAre(Words{"powershell", "-NoProfile", "-Command",
                                  "(Get-NetAdapter | Where-Object { $_.InterfaceGuid -eq 'aB-1' -or $_.InterfaceGuid "
                                  "-eq '{aB-1}' } | Select-Object -First 1 -ExpandProperty Name)"}));
}

TEST_F(Alias, FallsBackToWmicAndThenToTheCallersName) {
    const struct {
        simulated::Answer powershell;
        simulated::Answer wmic;
        std::string alias;
    } cases[] = {
        {{.failure = Failure::not_found}, {.out = "\r\r\nNetConnectionID=LAN 2\r\r\nMore\r\r\n"}, "LAN 2"},
        {{.status = 1, .out = "Wrong"}, {.out = "NetConnectionID=\r\r\nMore"}, ""},
        {{.out = " \r\n"}, {.status = 1, .out = "NetConnectionID=LAN"}, "Mine"},
        {{.out = simulated::Bytes{"\xff\xff"}}, {.out = std::string(1 << 20, 'N')}, "Mine"},
        {{.failure = Failure::refused}, {.failure = Failure::not_found}, "Mine"},
    };
    for (const auto& [powershell, wmic, alias] : each_row(cases)) {
        pc.commands.answer("powershell", powershell);
        pc.commands.answer("wmic", wmic);
        EXPECT_EQ(get_interface_alias_by_guid(machine, "{aB-1}", "Mine"), alias);
        EXPECT_EQ(pc.commands.journal().back(),
                  (Words{"wmic", "nic", "where", "GUID='aB-1'", "get", "NetConnectionID", "/value"}));
    }
}

TEST_F(Alias, RunsNothingForWhatIsNoGuid) {
    for (const char* text : {"", "{}", "{ab' -or '1}", "{ab cd}", "a{b", "{xyz}"}) {
        EXPECT_EQ(get_interface_alias_by_guid(machine, text, "Mine"), "Mine") << text;
    }
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

class Restart : public PcTest {
protected:
    bool adapter_is_up() { return pc.commands.network.lock()->adapters[0].enabled; }
};

TEST_F(Restart, SwitchesTheAdapterOffForASecond) {
    EXPECT_EQ(restart_network_adapter(machine, "Ethernet"), (ResultPair{true, "'Ethernet' 網路介面卡已重啟。"}));

    EXPECT_THAT(pc.commands.lines(), ElementsAre("netsh interface set interface Ethernet admin=disable",
                                                 "netsh interface set interface Ethernet admin=enable"));
    EXPECT_THAT(pc.system.journal(), ElementsAre("wait 1000"));
}

TEST_F(Restart, ReportsEitherCommandsFailureAndAlwaysTriesToEnable) {
    const struct {
        std::string command;
        simulated::Answer answer;
        std::string detail;
    } cases[] = {
        {"admin=disable", {.status = 1, .out = "Run as administrator.\r\n"}, "Run as administrator."},
        {"admin=disable", {.failure = Failure::refused}, "[WinError 5] Access is denied."},
        {"admin=enable", {.status = 3}, "netsh rc=3"},
    };
    for (const auto& [command, answer, detail] : each_row(cases)) {
        pc.reset();
        pc.commands.answer(command, answer);
        EXPECT_EQ(restart_network_adapter(machine, "Ethernet"),
                  (ResultPair{false, "重啟網路介面卡失敗。\n錯誤: " + detail}));
        EXPECT_THAT(pc.commands.lines().back(), EndsWith("admin=enable"));
    }
}

TEST_F(Restart, BringsTheAdapterUpWhenTheWaitFails) {
    pc.system.state.lock()->broken = {"wait"};

    EXPECT_FALSE(restart_network_adapter(machine, "Ethernet").success);
    EXPECT_TRUE(adapter_is_up());
}

}  // namespace
}  // namespace kestrova
