#include "core/tuning/game/kick.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/strings.h"
#include "tests/core/tuning/game/fixture.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace testing;

class KickTest : public GameTest {
protected:
    void start_game() { pc.commands.answer("-Name java ", {.out = "C:\\Al's\\java.exe\r\n"}); }
    bool adapter_is_up() { return pc.commands.network.lock()->adapters[0].enabled; }

    /// "MC_TEMP_BLOCK_" and the time, as the first rule was named.
    std::string rule_name() const {
        const std::string quoted = split(scripts().at(2), "'").at(1);
        return quoted.substr(0, quoted.rfind('_'));
    }

    std::string removal(const std::string& direction) const {
        return "Remove-NetFirewallRule -DisplayName '" + rule_name() + "_" + direction +
               "' -ErrorAction SilentlyContinue";
    }
};

TEST_F(KickTest, BlocksClosesTogglesAndUnblocks) {
    start_game();
    pc.commands.answer("Close-NetTCPConnection", {.out = "closed=2\r\n"});
    pc.commands.answer("-Direction Inbound", {.status = 1, .out = "unread", .err = " denied "});

    EXPECT_EQ(kick_minecraft_sessions(machine, 5, "Ethernet"), (ResultPair{true,
                                                                           "[fw add Outbound] rc=0 \n"
                                                                           "[fw add Inbound] rc=1 denied\n"
                                                                           "[close tcp] rc=0 closed=2\n"
                                                                           "[if down Ethernet] rc=0 \n"
                                                                           "[if up Ethernet] rc=0 \n"
                                                                           "[fw del] done\n"
                                                                           "[result] aggressive toggle=True"}));

    const auto addition = [&](const std::string& direction) {
        return "New-NetFirewallRule -DisplayName '" + rule_name() + "_" + direction + "' -Direction " + direction +
               R"( -Action Block -Program 'C:\Al''s\java.exe' -Profile Any -ErrorAction SilentlyContinue)";
    };
    EXPECT_THAT(rule_name(), MatchesRegex("MC_TEMP_BLOCK_[0-9]{10}"));
    EXPECT_THAT(
        scripts(),
        ElementsAre(
            "(Get-Process -Name javaw -ErrorAction SilentlyContinue | Select-Object -First 1 -ExpandProperty Path)",
            StartsWith("(Get-Process -Name java "), addition("Outbound"), addition("Inbound"),
            HasSubstr("Close-NetTCPConnection"),
            "Disable-NetAdapter -Name 'Ethernet' -Confirm:$false -ErrorAction SilentlyContinue",
            "Enable-NetAdapter -Name 'Ethernet' -Confirm:$false -ErrorAction SilentlyContinue", removal("Outbound"),
            removal("Inbound")));
    EXPECT_THAT(pc.system.journal(), ElementsAre("wait 5000"));
}

/// The rules' names with "<second>" for the second of the kick. A name without its digits stays as it is.
std::string without_second(std::string text) {
    constexpr std::string_view prefix = "MC_TEMP_BLOCK_";
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const std::size_t digits = at + prefix.size();
        const std::size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
        if (end > digits) text.replace(digits, end - digits, "<second>");
    }
    return text;
}

TEST_F(KickTest, RunsTheScriptsOfItsFixture) {
    const std::string game = R"(C:\Users\O'Neil\AppData\Roaming\.minecraft\runtime\bin\javaw.exe)";
    const auto kick = [&](bool cmdlets_fail) {
        pc.reset();
        pc.commands.answer("-Name javaw ", {.out = game + "\r\n"});
        if (cmdlets_fail) pc.commands.answer("able-NetAdapter ", {.status = 1});
        kick_minecraft_sessions(machine, 1, "Ethernet", true);
        std::vector<std::string> texts;
        for (const Words& words : pc.commands.journal()) {
            texts.push_back(without_second(command_text(words, "    ")));
        }
        return texts;
    };
    const std::vector<std::string> succeeding = kick(false);
    std::string text = fmt::format(
        "The scripts of kick_minecraft_sessions(machine, 1, \"Ethernet\", true), in order, while the game runs as "
        "{}. The rules' names hold the second of the kick, shown as \"<second>\".\n\n"
        "Where every command succeeds:\n\n{}\n"
        "Where the cmdlets cannot switch the adapter:\n\n{}",
        game, join(succeeding, ""), join(kick(true), ""));
    expect_fixture("tests/core/tuning/game/fixtures/kick_scripts.txt", text);
}

TEST_F(KickTest, TheClientIsBlockedRatherThanAJavaServerBesideIt) {
    start_game();
    pc.commands.answer("-Name javaw ", {.out = "C:\\Game\\javaw.exe\r\n"});

    EXPECT_TRUE(kick_minecraft_sessions(machine).success);
    EXPECT_THAT(scripts(), Contains(HasSubstr(R"(-Program 'C:\Game\javaw.exe')")).Times(2));
}

TEST_F(KickTest, WithoutGameOrAdapterStepOnlyTheConnectionsAreTried) {
    const std::string log = "[close tcp] rc=0 nocmdlet\n[close tcp] Close-NetTCPConnection 不可用，改走斷網卡";
    pc.commands.answer("-Name javaw ", {.status = 1, .out = "no path"});

    EXPECT_EQ(kick_minecraft_sessions(machine, std::nan(""), "Ethernet", false), (ResultPair{true, log}));
    EXPECT_EQ(kick_minecraft_sessions(machine), (ResultPair{true, log + "\n[result] aggressive toggle=False"}));
    EXPECT_THAT(scripts(), SizeIs(6));
    EXPECT_THAT(pc.system.journal(), IsEmpty());
}

TEST_F(KickTest, NetshStandsInForTheCmdletsWithTheAliasQuoted) {
    const std::string alias = "$a \"b” `c";
    pc.commands.network.lock()->adapters[0].alias = alias;
    pc.commands.answer("able-NetAdapter", {.status = 1});

    const std::string log = kick_minecraft_sessions(machine, -3, alias).msg;

    EXPECT_THAT(log, HasSubstr("[if down " + alias + "] rc=1 \n[if down (netsh) " + alias + "] rc=0 "));
    EXPECT_THAT(log, HasSubstr("[if up " + alias + "] rc=1 \n[if up (netsh) " + alias + "] rc=0 "));
    EXPECT_THAT(scripts(), Contains("& netsh interface set interface name=\"`$a `\"b`” ``c\" admin=disable"));
    EXPECT_THAT(pc.system.journal(), ElementsAre("wait 1000"));
    EXPECT_TRUE(adapter_is_up());
}

TEST_F(KickTest, TheLastLineTellsWhetherTheAdapterWasToggled) {
    const std::pair<Words, std::string> cases[] = {
        {{"Enable-NetAdapter", "admin=enable"}, "True"},    {{"Disable-NetAdapter"}, "True"},
        {{"Disable-NetAdapter", "admin=disable"}, "False"}, {{"able-NetAdapter", "admin=disable"}, "True"},
        {{"able-NetAdapter", "admin="}, "False"},
    };
    for (const auto& [failing, toggled] : each_row(cases)) {
        pc.reset();
        for (const std::string& command : failing) {
            pc.commands.answer(command, {.status = 1});
        }
        EXPECT_THAT(kick_minecraft_sessions(machine, 1, "Ethernet"), FieldsAre(true, EndsWith("toggle=" + toggled)))
            << join(failing, ", ");
    }
}

TEST_F(KickTest, AnErrorAtAnyStepLeavesTheAdapterUpAndTheGameUnblocked) {
    const simulated::Answer refused{.failure = Failure::refused};
    const simulated::Answer undecodable{.err = simulated::Bytes{"\xff\xff"}};
    const std::pair<std::string, simulated::Answer> cases[] = {
        {"New-NetFirewallRule", undecodable}, {"Close-NetTCPConnection", refused},  {"Disable-NetAdapter", undecodable},
        {"Enable-NetAdapter", refused},       {"_Outbound' -ErrorAction", refused},
    };
    for (const auto& [command, answer] : cases) {
        SCOPED_TRACE(command);
        pc.reset();
        start_game();
        pc.commands.answer(command, answer);
        // A command whose output is garbled has done its work nevertheless.
        pc.commands.network.lock()->adapters[0].enabled = command != "Disable-NetAdapter";

        EXPECT_THAT(kick_minecraft_sessions(machine, 1, "Ethernet"), FieldsAre(false, StartsWith("強制斷線失敗：")));
        EXPECT_TRUE(adapter_is_up());
        EXPECT_THAT(scripts(), IsSupersetOf({removal("Outbound"), removal("Inbound")}));
    }
}

TEST_F(KickTest, WhatTheAdapterStepWouldRefuseIsRefusedBeforeTheGameIsTouched) {
    start_game();
    const std::tuple<LooseInteger, std::string, std::string> cases[] = {
        {5000000, "Ethernet", "the wait is too long"},
        {1e30, "Ethernet", "the wait is too long"},
        {std::nan(""), "Ethernet", "cannot convert nan to an integer"},
        {1, std::string("Ether\0net", 9), "embedded null character"},
    };
    for (const auto& [seconds, alias, reason] : each_row(cases)) {
        EXPECT_EQ(kick_minecraft_sessions(machine, seconds, alias), (ResultPair{false, "強制斷線失敗：" + reason}));
    }
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
    EXPECT_THAT(pc.system.journal(), IsEmpty());
    EXPECT_TRUE(adapter_is_up());
}

}  // namespace
}  // namespace kestrova
