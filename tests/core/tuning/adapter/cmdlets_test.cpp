#include "core/tuning/adapter/cmdlets.h"

#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using namespace testing;
using AdapterCmdlets = PcTest;

TEST_F(AdapterCmdlets, PowerSavingLogsEachScriptWithItsStatus) {
    pc.commands.answer("Green Ethernet", {.status = 1});

    EXPECT_EQ(set_adapter_power_latency(machine, "Ethernet"),
              (ResultPair{true,
                          "Disable-NetAdapterPowerManagement -Name 'Ethernet' -ErrorAction SilentlyContinue -> 0 / "
                          "Set-NetAdapterAdvancedProperty -Name 'Ethernet' -DisplayName 'Energy Efficient Ethernet' "
                          "-RegistryValue 0 -NoRestart -ErrorAction SilentlyContinue -> 0 / "
                          "Set-NetAdapterAdvancedProperty -Name 'Ethernet' -DisplayName 'Green Ethernet' "
                          "-RegistryValue 0 -NoRestart -ErrorAction SilentlyContinue -> 1"}));
    EXPECT_EQ(set_adapter_power_latency(machine, "Ethernet", false).msg,
              "Enable-NetAdapterPowerManagement -Name 'Ethernet' -ErrorAction SilentlyContinue -> 0");
    EXPECT_THAT(pc.commands.journal(), SizeIs(4));
}

TEST_F(AdapterCmdlets, RssAndRscAreSwitchedOnTheQuotedAlias) {
    pc.commands.answer("Disable-NetAdapterRsc", {.status = 5});

    EXPECT_EQ(set_adapter_rss_rsc_ps(machine, "Ethernet"), (ResultPair{true, "NIC RSS=True, RSC=False 已嘗試（0/5）"}));
    EXPECT_EQ(set_adapter_rss_rsc_ps(machine, "Al's ’net", false, true),
              (ResultPair{true, "NIC RSS=False, RSC=True 已嘗試（1/1）"}));

    const std::string run = "powershell -NoProfile -Command ";
    EXPECT_THAT(pc.commands.lines(),
                ElementsAre(run + "Enable-NetAdapterRss -Name 'Ethernet' -ErrorAction SilentlyContinue",
                            run + "Disable-NetAdapterRsc -Name 'Ethernet' -ErrorAction SilentlyContinue",
                            run + "Disable-NetAdapterRss -Name 'Al''s ’’net' -ErrorAction SilentlyContinue",
                            run + "Enable-NetAdapterRsc -Name 'Al''s ’’net' -ErrorAction SilentlyContinue"));
}

TEST_F(AdapterCmdlets, AnEmptyAliasIsASkipAndAMissingPowerShellAFailure) {
    pc.commands.answer("powershell", {.failure = simulated::Answer::Failure::not_found});

    EXPECT_EQ(set_adapter_power_latency(machine, ""), (ResultPair{true, "未提供介面別名，已跳過 NIC 省電。"}));
    EXPECT_EQ(set_adapter_rss_rsc_ps(machine, ""), (ResultPair{true, "未提供介面別名，已跳過 NIC RSS/RSC。"}));
    EXPECT_THAT(set_adapter_power_latency(machine, "Ethernet"),
                FieldsAre(false, StartsWith("設定 NIC 省電/EEE 失敗：[WinError 2]")));
    EXPECT_THAT(set_adapter_rss_rsc_ps(machine, "Ethernet"),
                FieldsAre(false, StartsWith("設定 NIC RSS/RSC（PowerShell）失敗：[WinError 2]")));
}

TEST_F(AdapterCmdlets, InterruptAffinityOnlyPrintsItsNotice) {
    EXPECT_TRUE(set_interrupt_affinity(machine, guid, "javaw.exe").success);

    EXPECT_THAT(pc.console.lines(), ElementsAre(StartsWith("注意：中斷綁定")));
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
}

}  // namespace
}  // namespace kestrova
