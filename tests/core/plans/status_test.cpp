/*
 * Checks three readers of network state against a simulated PC: the parser of netsh's global TCP
 * listing, the status report, and the checkers that say whether an optimization is in force. A
 * test first scripts command answers and registry values on `pc`, then calls the code on `machine`
 * or `app` and compares the result. Listings are compared as dumped JSON text, so the order of the
 * keys counts as well as their values.
 */
#include "core/foundation/keys.h"
#include "core/plans/profiles.h"
#include "core/plans/state_checkers.h"
#include "core/plans/status_report.h"
#include "core/plans/tcp_listing.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using simulated::Answer;
using testing::IsSupersetOf;
using testing::StartsWith;

class TcpListing : public PcTest {
protected:
    // Scripts a new netsh answer on each call, so one test can read several listings in turn. A
    // nonzero `status` makes netsh fail although it printed the listing.
    std::string read(const std::string& listing, int status = 0) {
        pc.commands.answer("netsh interface tcp show global", {.status = status, .out = listing});
        return read_netsh_global_status(machine).dump();
    }
};

// The fallback row says enabled, yet `fast_open` stays false from the row above it. The level is
// put in lower case, while the provider keeps its spelling.
TEST_F(TcpListing, ReadsEnglish) {
    EXPECT_EQ(read(R"(Querying active state...

TCP Global Parameters
----------------------------------------------
Receive-Side Scaling State          : enabled
Chimney Offload State               : disabled
Receive Window Auto-Tuning Level    : HighlyRestricted
Add-On Congestion Control Provider  : NewReno
ECN Capability                      : Enabled
RFC 1323 Timestamps                 : disabled
Initial RTO                         : 3000
Receive Segment Coalescing State    : disabled
Non Sack Rtt Resiliency             : enabled
Max SYN Retransmissions             : 4
Fast Open                           : disabled
Fast Open Fallback                  : enabled
Pacing Profile                      : off
)"),
              R"({"rss":true,"chimney":false,"auto_tuning_level":"highlyrestricted","auto_tuning":false,)"
              R"("congestion_provider":"NewReno","ecn":true,"timestamps":false,"rsc":false,"nonsack":true,)"
              R"("max_syn":4,"fast_open":false})");
}

// The level is disabled here and `auto_tuning` is true, so the flag does not mean that tuning is
// on. 未啟用 contains 啟用 and must still read as false.
TEST_F(TcpListing, ReadsTraditionalChinese) {
    EXPECT_EQ(read(R"(TCP 全域參數
接收端縮放狀態 : 已啟用
煙囪卸載狀態 : 未啟用
接收視窗自動調整層級 : 已停用
附加元件擁塞控制提供者 : cubic
ECN 功能 : 啟用
RFC 1323 時間戳記 : 已停用
接收區段合併狀態 : enabled
啟發式 : 停用
非 Sack Rtt 復原 : 已啟用
最大 SYN 重新傳送次數 : 2
快速開啟 : 已啟用
快速開啟後援 : 已停用
)"),
              R"({"rss":true,"chimney":false,"auto_tuning_level":"disabled","auto_tuning":true,)"
              R"("congestion_provider":"cubic","ecn":true,"timestamps":false,"rsc":true,"heuristics":false,)"
              R"("nonsack":true,"max_syn":2,"fast_open":true})");
}

// 高度受限制 contains 受限制, so the longer word has to win over the shorter.
TEST_F(TcpListing, FindsTheAutoTuningLevelInEitherLanguage) {
    const std::pair<std::string, std::string> cases[] = {
        {"接收視窗自動調整層級 : 高度受限制", "highlyrestricted"},
        {"接收視窗自動調整層級 : 受限制", "restricted"},
        {"接收視窗自動調整層級 : Normal", "normal"},
        {"接收視窗自動調整層級 : highlyrestricted", "highlyrestricted"},
        {"Auto Tuning Level:Novel", "novel"},
        {"Auto-Tuning is experimental", "experimental"},
        {"Auto-Tuning Level : 5", "unknown"},
    };
    for (const auto& [line, level] : cases) {
        EXPECT_EQ(read(line), R"({"auto_tuning_level":")" + level + R"(","auto_tuning":false})") << line;
    }
}

TEST_F(TcpListing, ALineSetsAtMostOneThingAndOnlyWithAValue) {
    EXPECT_EQ(read("接收視窗縮放自動調整 : 已啟用"), R"({"rss":true})");
    // The last row overwrites the value but the key keeps its first place, so `fast_open` still
    // stands before `ecn`.
    EXPECT_EQ(read("Fast Open : enabled\nECN : enabled\nTCP Fast Open : disabled"),
              R"({"fast_open":false,"ecn":true})");
    // No row here yields a key: the first has no number, the second a blank value, and the third
    // merely contains the letters ecn inside a word.
    EXPECT_EQ(read("Maximum  SYN Retransmissions : none\nCongestion Provider :  \nTecnology : enabled"), "{}");
}

TEST_F(TcpListing, IsEmptyWhenNetshFailsOrIsMissing) {
    EXPECT_EQ(read("ECN Capability : enabled", 1), "{}");
    pc.commands.answer("netsh", {.failure = Answer::Failure::not_found});
    EXPECT_EQ(read_netsh_global_status(machine).dump(), "{}");
}

class StatusReport : public ApplicationTest {
protected:
    std::vector<std::string> lines(const std::string& of_guid) { return split(update_status(app, "", of_guid), "\n"); }
};

TEST_F(StatusReport, ShowsWhatAProfileLeft) {
    // The steps change the simulated machine and the report reads it back, so setters and report
    // are tested together. The heading comes from the setting saved next.
    _apply_settings(machine, apply_profile_extreme_low_latency(guid));
    _save_user_settings(app, {{"active_profile", "-PROFILE_LOW_LATENCY-"}});

    EXPECT_EQ(update_status(app, "Ethernet", guid), R"(Current Profile: Extreme Low Latency
========================================
Current Settings Status:
----------------------------------------
[TCP 核心]
  - Nagle (TcpNoDelay): Disabled
  - Ack Frequency: 1
  - Delayed Ack Ticks: 0
  - Auto-Tuning: disabled
  - ECN: Enabled
  - Congestion Control: CUBIC
----------------------------------------
[重傳 & 穩定性]
  - Initial RTO: 700 ms
  - Max Data Retransmissions: 10
  - SACK: Enabled
  - Fast Retransmit (DupAcks): 1
----------------------------------------
[網卡 & 系統]
  - RSC: Disabled
  - RSS: Enabled)");
}

// Registry values fall back to numbers such as 3000 ms and 5, the netsh texts to 未知, and RSS to
// disabled. `IsSupersetOf` leaves report lines that are not listed here unchecked.
TEST_F(StatusReport, WhatCannotBeReadShowsItsDefault) {
    pc.registry.deny_reading(keys::tcpip_parameters);
    pc.commands.answer("netsh", {.status = 1});
    app.APP_LANG.set("zh-TW");

    EXPECT_THAT(lines(guid),
                IsSupersetOf({"當前設定檔: 無 (或自訂設定)", "  - Nagle (TcpNoDelay): 已啟用", "  - Ack Frequency: 2",
                              "  - Delayed Ack Ticks: 2", "  - Auto-Tuning: 未知", "  - Congestion Control: 未知",
                              "  - Initial RTO: 3000 ms", "  - Max Data Retransmissions: 5", "  - SACK: 已啟用",
                              "  - Fast Retransmit (DupAcks): 2", "  - RSS: 已禁用"}));
}

// The stored type matters: the string "1" does not turn Nagle off, a text frequency is shown as it
// stands, and a number is no profile name. InitialRto 0 gives the default of 3000 ms, whereas
// SackOpts 0 is a real setting and shows Disabled.
TEST_F(StatusReport, TakesOddValuesAsTheyAreStored) {
    _save_user_settings(app, {{"active_profile", 7}});
    pc.registry.put(keys::tcpip_interface(guid), {{"TcpNoDelay", "1"}, {"TcpAckFrequency", "often"}});
    pc.registry.put(keys::tcpip_parameters, {{"InitialRto", 0U}, {"SackOpts", 0U}});

    EXPECT_THAT(lines(guid),
                IsSupersetOf({"Current Profile: None (or Custom Settings)", "  - Nagle (TcpNoDelay): Enabled",
                              "  - Ack Frequency: often", "  - Initial RTO: 3000 ms", "  - SACK: Disabled"}));
}

// The value 9 does exist under the joined path. The default 2 must appear all the same, so a guid
// with a backslash may not lead into a subkey.
TEST_F(StatusReport, AGuidThatNamesAnotherKeyCountsAsMissing) {
    pc.registry.put(subkey(keys::tcpip_interface(guid), "Other"), {{"TcpAckFrequency", 9U}});
    EXPECT_THAT(lines(guid + "\\Other"), testing::Contains("  - Ack Frequency: 2"));
}

// A nonzero exit status of netsh gives defaults, but a refused start replaces the whole report
// with the error.
TEST_F(StatusReport, AnUnexpectedErrorTakesTheReportsPlace) {
    pc.commands.answer("netsh", {.failure = Answer::Failure::refused});
    EXPECT_THAT(update_status(app, "", guid), StartsWith("A fatal error occurred while reading status:\n[WinError 5]"));
}

using StateCheckers = PcTest;

TEST_F(StateCheckers, EachNeedsBothOfItsValuesAsIntegers) {
    using Values = simulated::Registry::Values;
    // Each row has one pair of values that passes and several single values that spoil it. The
    // limits themselves pass and one less fails: 86400 against 86399, 16384 against 16383. The
    // quadword 1 << 32 passes too, though cut to 32 bits it would be 0.
    const struct {
        bool (*check)(Machine&);
        KeyPath key;
        Values passing;
        std::vector<Values> spoilers;
    } cases[] = {
        {check_dns_cache_optimization,
         keys::dns_cache_parameters,
         {{"MaxCacheEntryTtlLimit", 86400U}, {"NegativeCacheTime", 0U}},
         {{{"MaxCacheEntryTtlLimit", 86399U}}, {{"MaxCacheEntryTtlLimit", "86400"}}, {{"NegativeCacheTime", 1U}}}},
        {check_network_buffer_optimization,
         keys::afd_parameters,
         {{"DefaultReceiveWindow", 16384U}, {"DefaultSendWindow", OtherData{.qword = 1ULL << 32}}},
         {{{"DefaultReceiveWindow", 16383U}}, {{"DefaultSendWindow", 16383U}}, {{"DefaultSendWindow", OtherData{}}}}},
        {check_tcp_connection_optimization,
         keys::tcpip_parameters,
         {{"Tcp1323Opts", 3U}, {"SackOpts", 1U}},
         {{{"Tcp1323Opts", 4U}}, {{"SackOpts", 0U}}}},
    };
    for (const auto& [check, key, passing, spoilers] : cases) {
        SCOPED_TRACE(key.path);
        EXPECT_FALSE(check(machine));
        for (const Values& spoiler : spoilers) {
            // The passing pair goes back in before each spoiler, so a refusal comes from this
            // spoiler and not from the one before.
            pc.registry.put(key, passing);
            EXPECT_TRUE(check(machine));
            pc.registry.put(key, spoiler);
            EXPECT_FALSE(check(machine)) << spoiler.begin()->first;
        }
        pc.registry.erase(key);
        EXPECT_FALSE(check(machine));
    }
}

TEST_F(StateCheckers, TheDnsCacheAlsoNeedsItsServiceRunning) {
    pc.registry.put(keys::dns_cache_parameters, {{"MaxCacheEntryTtlLimit", 90000U}, {"NegativeCacheTime", 0U}});
    // The byte 0xFF is not valid UTF-8 and must not hide RUNNING. Case matters, as the lowercase
    // word in the stopped service's text does not count, and a failed exit status outweighs the
    // word.
    const std::pair<Answer, bool> cases[] = {
        {{.out = simulated::Bytes{"\xFF STATE : 4  RUNNING"}}, true},
        {{.out = "STATE : 1  STOPPED, not running"}, false},
        {{.status = 5, .out = "RUNNING"}, false},
        {{.failure = Answer::Failure::not_found}, false},
    };
    for (const auto& [answer, in_force] : cases) {
        pc.commands.answer("sc query dnscache", answer);
        EXPECT_EQ(check_dns_cache_optimization(machine), in_force);
    }
}

}  // namespace
}  // namespace kestrova
