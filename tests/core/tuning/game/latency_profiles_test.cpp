/*
 * Runs the latency profile setters against the fixture's registry and command journal and checks
 * what they write, remove and leave behind. A profile touches three places: the adapter's own
 * interface key, the global TCP/IP parameters and a QoS policy per game executable. The two
 * extreme profiles also run seven commands, and those steps decide whether the global values are
 * written. Switching a profile off clears the three places but not the effects of the extra steps.
 */
#include "core/tuning/game/latency_profiles.h"

#include "tests/core/tuning/game/fixture.h"

namespace kestrova {
namespace {

using namespace testing;
using LatencyProfiles = GameTest;

// One row per profile. adapter and global are compared with the whole content of their keys, so a
// value too many fails the test as surely as a missing one.
TEST_F(LatencyProfiles, EachWritesItsValuesAndPoliciesAndRemovesThemAgain) {
    const struct {
        decltype(&set_extreme_delay_profile) setter;
        std::string msg;
        Values adapter;
        Values global;
        std::size_t commands;
    } cases[] = {
        {set_extreme_delay_profile,
         "極限延遲模式已更新。",
         {{"TcpNoDelay", 0U}, {"TcpAckFrequency", 2U}},
         {{"TcpDelAckTicks", 16U}, {"TcpNoDelay", 0U}},
         7},
        {set_kbmax_hitfast_profile,
         "KB 最久 + Hit 最快 模式已更新。",
         {{"TcpNoDelay", 0U}, {"TcpAckFrequency", 2U}},
         {{"TcpDelAckTicks", 16U}},
         0},
        {set_balanced_kb_fast_hit_profile,
         "平衡模式（小KB + 快Hit）已更新。",
         {{"TcpNoDelay", 1U}, {"TcpAckFrequency", 1U}},
         {{"TcpDelAckTicks", 2U}, {"TcpNoDelay", 1U}},
         0},
        {set_extreme_low_latency_profile,
         "極限低延遲模式已更新。",
         {{"TcpNoDelay", 1U}, {"TcpAckFrequency", 1U}},
         {{"TcpDelAckTicks", 1U}, {"TcpNoDelay", 1U}},
         7},
    };
    for (const auto& [setter, msg, adapter, global, commands] : cases) {
        SCOPED_TRACE(msg);
        pc.reset();
        // Erasing first and then putting the key back leaves it present but empty, so the exact
        // comparisons below see nothing but what the setter wrote.
        pc.registry.erase(interface_key);
        pc.registry.put(interface_key);
        // The first false runs with nothing to remove and must still succeed; the last one removes
        // what true has just written.
        for (const bool enable : {false, true, false}) {
            EXPECT_EQ(setter(machine, guid, "Minecraft", enable), (ResultPair{true, msg}));
            EXPECT_EQ(pc.registry.values(interface_key), enable ? adapter : Values());
            EXPECT_EQ(pc.registry.values(keys::tcpip_parameters), enable ? global : Values());
            // The setter is given "Minecraft" and the policy is found under "Minecraft.exe", next
            // to those of the two Java executables, which are written without being asked for.
            for (const char* executable : {"javaw.exe", "java.exe", "Minecraft.exe"}) {
                EXPECT_EQ(pc.registry.values(policy(executable)), enable ? expedited : Values());
            }
        }
        // The journal spans all three rounds. Three calls giving 7 here and two calls giving 7 in
        // the next test mean that switching off runs no command.
        EXPECT_THAT(pc.commands.journal(), SizeIs(commands));
    }
}

TEST_F(LatencyProfiles, TheExtremeStepsOutlastTheirProfile) {
    ASSERT_TRUE(set_extreme_low_latency_profile(machine, guid, "", true).success);
    // An empty application name must be dropped before the suffix is added, or a policy called
    // ".exe" would appear.
    EXPECT_FALSE(pc.registry.has(policy(".exe")));
    ASSERT_TRUE(set_extreme_low_latency_profile(machine, guid, "", false).success);

    EXPECT_THAT(pc.commands.lines(),
                ElementsAre(EndsWith(" autotuninglevel=disabled"), EndsWith(" ecncapability=disabled"),
                            EndsWith(" timestamps=disabled"), EndsWith(" chimney=disabled"),
                            EndsWith(" heuristics=disabled"), EndsWith(" rss=enabled"), EndsWith(" rsc=disabled")));
    // Read after the profile was switched off: the multimedia values are still there, since
    // disabling does not undo them.
    EXPECT_EQ(pc.registry.values(keys::system_profile),
              (Values{{"NetworkThrottlingIndex", 4294967295U}, {"SystemResponsiveness", 0U}}));
    EXPECT_EQ(pc.registry.value(keys::games_task, "Scheduling Category"), RegistryValue("High"));
}

// Two of the seven steps are refused. The later one is still tried, and the message joins both
// failures under their step names in the order they ran.
TEST_F(LatencyProfiles, FailedStepsAreListedAndLeaveTheGlobalValuesAlone) {
    pc.commands.answer("ecncapability", {.status = 1, .err = "no ECN"});
    pc.commands.answer("rsc=", {.status = 1, .err = "no RSC"});

    EXPECT_EQ(
        set_extreme_delay_profile(machine, guid, "javaw.exe", true),
        (ResultPair{false,
                    "Disable ECN: 設定 ECN 失敗。\n指令錯誤: no ECN；Disable RSC: 設定 RSC 失敗。\n指令錯誤: no RSC"}));
    // The adapter value stays although the result is a failure: a failed step holds back the
    // global values but does not roll back the adapter's.
    EXPECT_EQ(pc.registry.value(interface_key, "TcpAckFrequency"), RegistryValue(2U));
    EXPECT_THAT(pc.registry.values(keys::tcpip_parameters), IsEmpty());
}

TEST_F(LatencyProfiles, AnAdapterThatIsUnknownOrMisnamedTouchesNothing) {
    // With this subkey in place, guid + "\\Below" leads to an existing key, so it has to be
    // refused for its form and not because nothing is found there.
    pc.registry.put(subkey(interface_key, "Below"));
    const auto before = pc.registry.snapshot();

    // The last name ends in a null character; read as a C string it would be cut back to the valid
    // guid and reach the real adapter key.
    for (const std::string& bad : {std::string("{0}"), std::string(), guid + "\\Below", guid + '\0'}) {
        EXPECT_THAT(set_extreme_low_latency_profile(machine, bad, "javaw.exe", true),
                    FieldsAre(false, StartsWith("極限低延遲模式失敗：")));
    }
    EXPECT_EQ(pc.registry.snapshot(), before);
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

// The backslash makes the name a path. That policy is skipped, the Java policies are still written
// and the call counts as a success.
TEST_F(LatencyProfiles, ABadApplicationNameLosesOnlyItsOwnPolicy) {
    EXPECT_TRUE(set_balanced_kb_fast_hit_profile(machine, guid, R"(games\mine)", true).success);

    // Looks for the parent key "games", which following the path would have created.
    EXPECT_FALSE(pc.registry.has(policy("games")));
    EXPECT_EQ(pc.registry.values(policy("java.exe")), expedited);
}

}  // namespace
}  // namespace kestrova
