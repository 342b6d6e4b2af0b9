/*
 * Checks setters for TCP global settings that a Windows system may lack: SYN retransmissions,
 * congestion provider and pacing profile. The tests run a setter on a simulated machine, then
 * compare the returned ResultPair and the command lines recorded by pc.commands. The first two
 * setters ask netsh for its listing and send the set command if the listing mentions the setting,
 * while the pacing profile is sent without a probe. A skip still has success = true here, so the
 * message tells it from a change.
 */
#include "core/tuning/tcp_global/optional_settings.h"

#include <cmath>

#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

// The listing test compares whole results with these two constants, since success alone cannot
// show whether a setting was skipped.
const ResultPair no_syn_setting{true, "此系統不支援 Max SYN Retransmissions（已跳過）"};
const ResultPair no_congestion_setting{true, "此系統不支援切換擁塞控制（已跳過）"};

using OptionalSettings = PcTest;

// The count is truncated, then held to 1 to 8: 2.9 is sent as 2, 0 as 1 and 1e30 as 8.
TEST_F(OptionalSettings, SynRetransmissionsAreProbedForAndClamped) {
    for (const auto& [count, sent] : each_row({std::pair<double, std::string>{0, "1"}, {2.9, "2"}, {1e30, "8"}})) {
        // Clears the recorded commands, so that ElementsAre below sees this round alone.
        pc.reset();
        EXPECT_EQ(set_max_syn_retransmissions(machine, count),
                  (ResultPair{true, "Max SYN Retransmissions 已設為 " + sent + "。"}));
        EXPECT_THAT(pc.commands.lines(), ElementsAre("netsh interface tcp show global",
                                                     "netsh interface tcp set global maxsynretransmissions=" + sent));
    }
}

// With the default listing the setting is found and NAN then fails to convert. With an empty
// listing the same NAN gives the plain unsupported message, which proves that the probe comes
// first.
TEST_F(OptionalSettings, ACountIsLookedAtOnlyAfterTheProbe) {
    EXPECT_THAT(set_max_syn_retransmissions(machine, NAN).msg, StartsWith("Max SYN Retransmissions 已跳過："));
    pc.commands.answer("show global", {});
    EXPECT_EQ(set_max_syn_retransmissions(machine, NAN), no_syn_setting);
}

// An unknown name is turned away before a command runs. For known ones trimming and lower-casing
// affect the command, not the message: " CUBIC " is sent as cubic but quoted with its spaces.
// Default is translated to none.
TEST_F(OptionalSettings, AProviderIsNormalisedButQuotedAsGiven) {
    EXPECT_EQ(set_congestion_provider(machine, "bbr2"), (ResultPair{true, "已跳過：不支援的擁塞控制名稱 bbr2"}));
    EXPECT_THAT(pc.commands.lines(), IsEmpty());

    for (const auto& [provider, sent] : each_row({std::pair<std::string, std::string>{" CUBIC ", "cubic"},
                                                  {"Default", "none"},
                                                  {"ctcp", "ctcp"},
                                                  {"newreno", "newreno"}})) {
        pc.reset();
        EXPECT_EQ(set_congestion_provider(machine, provider), (ResultPair{true, "擁塞控制已設為 " + provider + "。"}));
        EXPECT_THAT(pc.commands.lines(),
                    ElementsAre("netsh int tcp show global", "netsh int tcp set global congestionprovider=" + sent));
    }
}

// Case is folded but spaces are not trimmed, so Internet matches and " internet" falls back to
// off. Unlike the congestion message, this one names the value sent, not the one given.
TEST_F(OptionalSettings, AnUnknownPacingProfileIsOff) {
    for (const auto& [mode, sent] : each_row({std::pair<std::string, std::string>{"Internet", "internet"},
                                              {"default", "default"},
                                              {"compat", "compat"},
                                              {"lowdelay", "lowdelay"},
                                              {" internet", "off"},
                                              {"", "off"}})) {
        pc.reset();
        EXPECT_EQ(set_pacing_profile(machine, mode), (ResultPair{true, "PacingProfile 已設為 " + sent + "."}));
        EXPECT_THAT(pc.commands.lines(), ElementsAre("netsh int tcp set global pacingprofile=" + sent));
    }
}

// The first case shows that the exit status is ignored, that both output streams are searched as
// one text and that case does not matter. Max, SYN and Retransmissions may stand on separate
// lines, while Congestion and Provider may not. Localised text and bytes that cannot be decoded
// count as not supported.
TEST_F(OptionalSettings, TheListingDecidesWhatIsSet) {
    std::string megabyte;
    // Builds about a million characters of near misses: the words keep starting a match that is
    // not completed, which would expose a search that slows down badly on long input.
    while (megabyte.size() < 1'000'000) {
        megabyte += "max syn congestion ";
    }
    const struct {
        simulated::Answer listing;
        bool syn;
        bool congestion;
    } cases[]{
        {{.status = 1, .out = "MAXIMUM\r\nSyn\r\n", .err = "Retransmissions, Congestion Provider"}, true, true},
        {{.out = "max max syn retransmissions\r\nCongestion\r\nProvider"}, true, false},
        {{.out = "MaxSYN Retransmissions, provider of congestion"}, false, false},
        {{.out = "SYN 重新傳輸上限 : 2\r\n附加元件壅塞控制提供者 : default"}, false, false},
        {{.out = simulated::Bytes{"Max SYN Retransmissions, Congestion Provider \xff\xff"}}, false, false},
        {{.out = megabyte}, false, false},
    };
    for (const auto& [listing, syn, congestion] : each_row(cases)) {
        pc.reset();
        pc.commands.answer("show global", listing);
        EXPECT_EQ(set_max_syn_retransmissions(machine, 2) != no_syn_setting, syn);
        EXPECT_EQ(set_congestion_provider(machine, "cubic") != no_congestion_setting, congestion);
        // Both setters probe, which gives two lines, and a setting that is found adds its set
        // command. The second case thus expects 2 + 1 + 0 = 3.
        EXPECT_THAT(pc.commands.lines(), SizeIs(2 + syn + congestion));
    }
}

// A set command that fails gives the same message as a setting absent from the listing. A netsh
// that cannot be started gives another prefix followed by the system's error.
TEST_F(OptionalSettings, RefusalsAndErrorsAreSkips) {
    pc.commands.answer("set global", {.status = 1, .err = "The parameter is incorrect."});
    EXPECT_EQ(set_max_syn_retransmissions(machine, 2), no_syn_setting);
    EXPECT_EQ(set_congestion_provider(machine, "cubic"), no_congestion_setting);
    EXPECT_EQ(set_pacing_profile(machine, "off"), (ResultPair{true, "此系統不支援 PacingProfile（已略過）。"}));

    // This pattern matches the probe as well as the set command, so the first two setters now fail
    // at their first step.
    pc.commands.answer("netsh", {.failure = simulated::Answer::Failure::not_found});
    for (const auto& [result, prefix] :
         each_row({std::pair<ResultPair, std::string>{set_max_syn_retransmissions(machine, 2),
                                                      "Max SYN Retransmissions 已跳過："},
                   {set_congestion_provider(machine, "cubic"), "切換擁塞控制時發現環境不支援，已跳過："},
                   {set_pacing_profile(machine, "off"), "PacingProfile 設定略過："}})) {
        EXPECT_TRUE(result.success);
        EXPECT_THAT(result.msg, StartsWith(prefix + "[WinError 2]"));
    }
}

}  // namespace
}  // namespace kestrova
