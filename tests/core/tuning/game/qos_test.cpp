/*
 * Checks the two ways of marking game traffic: policies per executable, kept as registry keys, and
 * policies per host, created by PowerShell for the addresses the host resolves to. The DSCP and
 * Nagle setters share one key per executable and must leave each other's value in place. Names
 * that lead elsewhere and values that cannot be stored are to be refused before anything changes,
 * and the snapshots and journals prove it.
 */
#include "core/tuning/game/qos.h"

#include "tests/core/tuning/game/fixture.h"

namespace kestrova {
namespace {

using namespace testing;
using namespace std::string_literals;
using Qos = GameTest;

TEST_F(Qos, APolicyIsWrittenChangedAndRemoved) {
    EXPECT_EQ(set_qos_dscp(machine, "javaw", 46, true), (ResultPair{true, "'javaw.exe' 的 QoS DSCP 值已設定為 46。"}));
    EXPECT_EQ(pc.registry.values(policy("javaw.exe")), expedited);

    EXPECT_EQ(set_app_nagle(machine, "javaw.exe", false),
              (ResultPair{true, "javaw.exe 的 Nagle 選項已設定為 啟用Nagle(高延遲)。"}));
    // The DSCP value written before survives the Nagle change, and numbers are stored as text.
    EXPECT_EQ(pc.registry.values(policy("javaw.exe")), (Values{{"Do not use Nagle", "0"}, {"DSCP Value", "46"}}));

    // Removal deletes the whole key, Nagle value included. The second round finds no key and must
    // report the same success.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(set_qos_dscp(machine, "javaw", 0, false), (ResultPair{true, "QoS 策略已成功還原。"}));
        EXPECT_FALSE(pc.registry.has(policy("javaw.exe")));
    }
}

TEST_F(Qos, NamesAndValuesAreTakenAsTheyCome) {
    // Here the suffix is compared with its case, unlike for process priorities, so " GAME.EXE"
    // gets a second .exe; the leading blank is kept as well.
    EXPECT_EQ(set_app_nagle(machine, " GAME.EXE", true).msg, " GAME.EXE.exe 的 Nagle 選項已設定為 停用Nagle(低延遲)。");
    EXPECT_EQ(pc.registry.values(policy(" GAME.EXE.exe")), (Values{{"Do not use Nagle", "1"}}));

    // Thirty digits exceed a 64-bit integer, so the value has to travel as its own text instead of
    // a machine number.
    const std::string huge(30, '9');
    EXPECT_TRUE(set_qos_dscp(machine, "game", LooseInteger::parse(huge), true).success);
    EXPECT_EQ(pc.registry.value(policy("game.exe"), "DSCP Value"), RegistryValue(huge));
}

TEST_F(Qos, ANameThatIsBlankOrLeadsToAnotherKeyTouchesNothing) {
    // A policy that really exists behind the backslash: a removal that followed the path would
    // delete it and change the snapshot.
    pc.registry.put(policy(R"(other\game.exe)"), expedited);
    const auto before = pc.registry.snapshot();

    // The ideographic space U+3000 counts as blank too.
    EXPECT_EQ(set_qos_dscp(machine, " \u3000", 46, true), (ResultPair{false, "QoS 應用程式名稱不能為空。"}));
    // The s suffix keeps the length of the literal, so the null character and the text after it
    // reach the setter.
    for (const std::string& name : {R"(other\game)"s, "other\0game"s}) {
        for (const bool enable : {true, false}) {
            EXPECT_THAT(set_qos_dscp(machine, name, 8, enable),
                        FieldsAre(false, StartsWith("設定 QoS 失敗：\n請以管理員身份執行程式\n錯誤: ")));
        }
        EXPECT_THAT(set_app_nagle(machine, name, false), FieldsAre(false, StartsWith("設定應用程式 Nagle 失敗：")));
    }
    EXPECT_EQ(pc.registry.snapshot(), before);
}

TEST_F(Qos, AValueThatTheRegistryRefusesMakesNoKey) {
    const LooseInteger with_nul = LooseInteger::parse("a\0b"s).written_as("a\0b"s);

    EXPECT_EQ(set_qos_dscp(machine, "javaw.exe", with_nul, true),
              (ResultPair{false, "設定 QoS 失敗：\n請以管理員身份執行程式\n錯誤: embedded null character"}));
    // The value must be checked before the key is created, or a refused call would leave an empty
    // policy behind.
    EXPECT_THAT(pc.registry.changes(), IsEmpty());
}

TEST_F(Qos, TheJavaFamilyFailsOnlyWhenBothPoliciesDo) {
    pc.registry.deny(policy("javaw.exe"));
    // One policy written is enough for success; the message still carries the failure, with javaw
    // before java.
    EXPECT_THAT(
        set_dscp_for_java_family(machine, 46, true),
        FieldsAre(true, AllOf(StartsWith("設定 QoS 失敗："), EndsWith(" / 'java.exe' 的 QoS DSCP 值已設定為 46。"))));
    EXPECT_EQ(pc.registry.values(policy("java.exe")), expedited);

    pc.registry.deny(policy("java.exe"));
    EXPECT_FALSE(set_dscp_for_java_family(machine, 46, true).success);
}

TEST_F(Qos, AHostGetsOnePolicyForEachAddressInTextOrder) {
    pc.system.state.lock()->hosts["m'c:1"] = {"9.0.0.1", "10.0.0.5", "9.0.0.1"};
    // The refusal is reported as rc=1 with the trimmed error text, and standard output is left
    // out. The overall result remains a success.
    pc.commands.answer("9.0.0.1/32", {.status = 1, .out = "unread", .err = " denied\r\n"});

    EXPECT_EQ(set_qos_target_host(machine, "m'c:1", 46),
              (ResultPair{true, "KO_DSCP_m'c_1_10.0.0.5 -> rc=0 \nKO_DSCP_m'c_1_9.0.0.1 -> rc=1 denied"}));
    // The script removes a policy of the same name before it creates the new one, so setting a
    // host twice does not collide. The wildcard stands for the second address and fixes the number
    // of scripts at two.
    EXPECT_THAT(scripts(),
                ElementsAre("$name='KO_DSCP_m''c_1_10.0.0.5'; "
                            "if (Get-NetQosPolicy -Name $name -ErrorAction SilentlyContinue) { "
                            "Remove-NetQosPolicy -Name $name -Confirm:$false -ErrorAction SilentlyContinue }; "
                            "New-NetQosPolicy -Name $name -IPDstPrefix '10.0.0.5/32' -DSCPValue 46 "
                            "-NetworkProfile All -Precedence 127 -ErrorAction SilentlyContinue",
                            _));
}

// Three ways to stop early: a host that resolves to no IPv4 address, one that does not resolve,
// and a value whose text is no number and would otherwise become part of the script.
TEST_F(Qos, AHostWithoutAddressOrAValueThatIsNoNumberRunsNothing) {
    pc.system.state.lock()->hosts["six.example"] = {};

    EXPECT_EQ(set_qos_target_host(machine, "six.example", 46), (ResultPair{false, "解析不到 IPv4：six.example"}));
    EXPECT_THAT(set_qos_target_host(machine, "unknown.example", 46),
                FieldsAre(false, StartsWith("設定主機 DSCP 失敗：[WinError 11001]")));
    EXPECT_FALSE(
        set_qos_target_host(machine, "localhost", LooseInteger::parse("1; exit").written_as("1; exit")).success);
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

}  // namespace
}  // namespace kestrova
