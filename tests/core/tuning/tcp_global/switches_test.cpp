/*
 * Checks the on/off TCP settings that run a single netsh set command and answer from its outcome.
 * The tests call the setters on a simulated machine and compare the command lines and the
 * ResultPair. Canned answers then stand for a failing status, odd error output and a netsh that is
 * not found, which here give success = false.
 */
#include "core/tuning/tcp_global/switches.h"

#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

using GlobalSwitches = PcTest;

// The setters share one signature, so a table of function pointers covers them. Each row fixes the
// netsh name, the success text that serves both directions and the wording of the refusal, which
// differs for the last two.
TEST_F(GlobalSwitches, EachRunsItsCommandAndNamesItself) {
    const struct {
        ResultPair (*setter)(Machine&, bool);
        std::string setting;
        std::string success;
        std::string refusal;
    } switches[]{
        {set_timestamps, "timestamps", "TCP 時間戳設定已更新。", "設定 TCP 時間戳失敗。\n指令錯誤: 未知錯誤或權限不足"},
        {set_ecn, "ecncapability", "ECN 設定已更新。", "設定 ECN 失敗。\n指令錯誤: 未知錯誤或權限不足"},
        {set_tcp_chimney, "chimney", "TCP Chimney Offload 設定已更新。",
         "設定 TCP Chimney Offload 失敗。\n指令錯誤: 未知錯誤或權限不足"},
        {set_scaling_heuristics, "heuristics", "Windows Scaling Heuristics 設定已更新。",
         "設定 Windows Scaling Heuristics 失敗。\n指令錯誤: 未知錯誤或權限不足"},
        {set_rss, "rss", "RSS 設定已更新。", "設定 RSS 失敗。\n指令錯誤: 未知錯誤或權限不足"},
        {set_rsc, "rsc", "RSC 設定已更新。", "設定 RSC 失敗。\n指令錯誤: 未知錯誤或權限不足"},
        {set_tcp_fast_open, "fastopen", "TCP Fast Open 設定已更新。", "設定 TCP Fast Open 失敗：未知錯誤或不支援"},
        {set_non_sack_rtt_resiliency, "nonsackrttresiliency", "Non-SACK RTT Resiliency 設定已更新。",
         "設定 Non-SACK RTT Resiliency 失敗：未知錯誤或不支援"},
    };
    for (const auto& [setter, setting, success, refusal] : each_row(switches)) {
        pc.reset();
        EXPECT_EQ(setter(machine, true), (ResultPair{true, success}));
        EXPECT_EQ(setter(machine, false), (ResultPair{true, success}));
        EXPECT_THAT(pc.commands.lines(), ElementsAre("netsh int tcp set global " + setting + "=enabled",
                                                     "netsh int tcp set global " + setting + "=disabled"));

        // The explanation is put on standard output on purpose: the expected refusal does not
        // contain it and falls back to the general text for an unknown error.
        pc.commands.answer("netsh", {.status = 1, .out = "The requested operation requires elevation."});
        EXPECT_EQ(setter(machine, true), (ResultPair{false, refusal}));
    }
}

// Passing true sends disabled. Passing false sends normal rather than enabled, so this setter
// cannot join the table above.
TEST_F(GlobalSwitches, AutoTuningRunsTheOtherWay) {
    EXPECT_EQ(set_auto_tuning(machine, true), (ResultPair{true, "TCP 接收視窗自動調整設定已更新。"}));
    EXPECT_TRUE(set_auto_tuning(machine, false).success);
    EXPECT_THAT(pc.commands.lines(), ElementsAre("netsh interface tcp set global autotuninglevel=disabled",
                                                 "netsh interface tcp set global autotuninglevel=normal"));
}

// Error text with status 0 is still a success, and -1 is a failure like 1. The quoted error loses
// its outer white space, including the ideographic space. Blank error output leaves nothing after
// the prefix, whereas output that cannot be decoded brings the general text.
TEST_F(GlobalSwitches, OnlyTheStatusDecidesAndOnlyTheErrorOutputIsQuoted) {
    const std::string refused = "設定 ECN 失敗。\n指令錯誤: ";
    const std::pair<simulated::Answer, ResultPair> cases[]{
        {{.status = 0, .err = "Error"}, {true, "ECN 設定已更新。"}},
        {{.status = 1, .out = "Usage", .err = "　參數錯誤。 \r\n"}, {false, refused + "參數錯誤。"}},
        {{.status = 1, .err = " \r\n"}, {false, refused}},
        {{.status = -1, .err = simulated::Bytes{"Error \xff\xff"}}, {false, refused + "未知錯誤或權限不足"}},
    };
    for (const auto& [answer, result] : each_row(cases)) {
        pc.commands.answer("netsh", answer);
        EXPECT_EQ(set_ecn(machine, true), result);
    }
}

// When the program cannot be started, the message carries the system's error 2 instead of command
// output. The ECN prefix changes with it, from the command error wording to a plain error line,
// while TCP Fast Open keeps its one-line form.
TEST_F(GlobalSwitches, AMissingProgramIsAnotherFailure) {
    pc.commands.answer("netsh", {.failure = simulated::Answer::Failure::not_found});
    EXPECT_FALSE(set_ecn(machine, true).success);
    EXPECT_THAT(set_ecn(machine, true).msg, StartsWith("設定 ECN 失敗：\n錯誤: [WinError 2]"));
    EXPECT_THAT(set_tcp_fast_open(machine, true).msg, StartsWith("設定 TCP Fast Open 失敗：[WinError 2]"));
}

}  // namespace
}  // namespace kestrova
