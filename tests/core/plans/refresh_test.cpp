#include "core/plans/refresh.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "platform/strings.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using simulated::Answer;
using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr const char* renewed = "[ipconfig /renew Ethernet] rc=";
constexpr const char* netbios_skipped = "[nbtstat] 介面 NetBIOS 已停用，略過名稱刷新。";

class Refresh : public PcTest {
protected:
    std::string log() { return use_settings_now(machine, guid, "Shown name").msg; }
};

TEST_F(Refresh, LogsEachCommandWithItsOutputOrElseItsErrorOutput) {
    pc.commands.answer("ipconfig", {.out = " done \n", .err = "unseen"});
    pc.commands.answer("/registerdns", {.status = 5, .err = "denied\n"});
    pc.commands.answer("arpcache", {});
    pc.commands.answer("nbtstat", {.out = "purged"});

    EXPECT_EQ(use_settings_now(machine, guid, "Shown name"),
              (ResultPair{true,
                          "[ipconfig /flushdns] rc=0\ndone\n\n"
                          "[ipconfig /renew Ethernet] rc=0\ndone\n\n"
                          "[netsh interface ip delete arpcache] rc=0\n\n\n"
                          "[ipconfig /registerdns] rc=5\ndenied\n\n"
                          "[nbtstat -R] rc=0\npurged\n\n"
                          "[nbtstat -RR] rc=0\npurged"}));
}

TEST_F(Refresh, RunsTheCommandsOfItsFixture) {
    const auto commands = [&](std::string_view title) {
        log();
        std::string text = fmt::format("\n{}:\n\n", title);
        for (const Words& words : pc.commands.journal()) {
            text += command_text(words, "    ");
        }
        return text;
    };
    std::string text = "The commands of use_settings_now(guid, \"Shown name\"), in order.\n" +
                       commands("For an adapter that answers as connected, on a fresh PC");
    pc.reset();
    pc.commands.answer("powershell", {});
    pc.commands.answer("arpcache", {.status = 1, .out = "The requested operation requires elevation."});
    text += commands(
        "For one that PowerShell gives no answer for, so that only wmic and netsh tell its name, its state and its "
        "DHCP, and where netsh cannot flush the ARP cache");
    expect_fixture("tests/core/plans/fixtures/refresh_commands.txt", text);
}

TEST_F(Refresh, SucceedsEvenWhenNoCommandCanBeStarted) {
    pc.commands.answer("", {.failure = Answer::Failure::not_found});
    const ResultPair result = use_settings_now(machine, guid, "Shown name");

    EXPECT_TRUE(result.success);
    EXPECT_THAT(result.msg, StartsWith("[ipconfig /flushdns] rc=-1\n[WinError 2]"));
    EXPECT_THAT(result.msg, HasSubstr("\n\n[ipconfig /renew] 跳過：Shown name（未連線, 非 DHCP）\n\n[netsh "));
    EXPECT_THAT(result.msg, HasSubstr("\n\n[arp -d *] rc=-1\n"));
}

TEST_F(Refresh, KicksFirstAndForTheGivenTime) {
    const ResultPair result = use_settings_now(machine, guid, "Shown name", true, 7);

    EXPECT_THAT(result.msg, StartsWith("[強制斷線]\n"));
    EXPECT_THAT(result.msg, HasSubstr(renewed));
    EXPECT_THAT(pc.commands.lines(), Contains(HasSubstr("Disable-NetAdapter -Name 'Ethernet'")));
    EXPECT_THAT(pc.system.journal(), Contains("wait 7000"));
}

TEST_F(Refresh, RenewsOnlyWhatIsUpAndUsesDhcpWithOrWithoutPowerShell) {
    const struct {
        bool up, dhcp;
        std::string entry;
    } cases[] = {
        {true, true, renewed},
        {true, false, "跳過：Ethernet（非 DHCP）"},
        {false, true, "跳過：Ethernet（未連線）"},
    };
    for (const bool powershell_answers : {true, false}) {
        for (const auto& [up, dhcp, entry] : each_row(cases)) {
            pc.reset();
            if (!powershell_answers) pc.commands.answer("powershell", {});
            if (!up) pc.commands.network.lock()->adapters[0].gateway.clear();
            pc.commands.network.lock()->adapters[0].dhcp = dhcp;

            EXPECT_THAT(log(), HasSubstr(entry)) << powershell_answers;
            EXPECT_EQ(contains(join(pc.commands.lines(), "\n"), " show "), !powershell_answers);
        }
    }
}

TEST_F(Refresh, ReadsTheOtherWordingsOfTheListings) {
    const struct {
        std::string state, config, entry;
    } cases[] = {
        {"連線狀態: 已連線", "DHCP 已啟用:    是\nDNS: 否", renewed},
        {"連線狀態: 已中斷連線", "DHCP 已啟用：否  \nMetric: 25", "（未連線, 非 DHCP）"},
        {"CONNECTED", "dhcp: YES", renewed},
    };
    pc.commands.answer("powershell", {.status = 1, .out = "Up Enabled"});
    for (const auto& [state, config, entry] : each_row(cases)) {
        pc.commands.answer("show interface", {.out = state});
        pc.commands.answer("show config", {.status = 1, .err = config});
        EXPECT_THAT(log(), HasSubstr(entry)) << config;
    }
}

TEST_F(Refresh, AnAdapterWithoutAConnectionNameGoesByTheShownOne) {
    pc.commands.answer("InterfaceGuid", {});
    pc.commands.answer("wmic", {.out = "NetConnectionID=\n"});

    EXPECT_THAT(log(), HasSubstr("跳過：Shown name（"));
}

TEST_F(Refresh, AnAliasCannotLeaveItsQuotes) {
    const std::string alias = "Bob's'; Stop-Computer; '";
    pc.commands.network.lock()->adapters[0].alias = alias;
    log();

    EXPECT_THAT(pc.commands.journal(), Contains(Words{"ipconfig", "/renew", alias}));
    EXPECT_THAT(pc.commands.lines(), Not(Contains(HasSubstr(" show "))));
}

TEST_F(Refresh, NetbiosCoolingDownIsNoError) {
    for (const char* wording : {"請等候 2 分鐘", "Wait 2 Minutes", "Please TRY AGAIN"}) {
        pc.commands.answer("nbtstat -RR", {.status = 1, .out = "Failed", .err = wording});
        EXPECT_THAT(log(), EndsWith("\n\n[nbtstat -RR] 提示冷卻中，稍後自動生效（不影響設定）。")) << wording;
    }
}

TEST_F(Refresh, NetbiosIsLeftAloneUnlessThisInterfaceHasItOn) {
    const KeyPath key = keys::netbios_interface(guid);
    pc.registry.put(subkey(key, "Other"), {{"NetbiosOptions", 0U}});
    EXPECT_THAT(use_settings_now(machine, guid + "\\Other", "Ethernet").msg, EndsWith(netbios_skipped));

    pc.registry.put(key, {{"NetbiosOptions", 1U}});
    EXPECT_THAT(log(), EndsWith(netbios_skipped));
    pc.registry.erase(key);
    EXPECT_THAT(log(), EndsWith(netbios_skipped));
    EXPECT_THAT(pc.commands.lines(), Not(Contains(StartsWith("nbtstat"))));
}

}  // namespace
}  // namespace kestrova
