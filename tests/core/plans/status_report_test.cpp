#include "core/plans/status_report.h"

#include "core/foundation/keys.h"
#include "core/foundation/settings.h"
#include "core/plans/profiles.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using simulated::Answer;
using testing::IsSupersetOf;
using testing::StartsWith;

class StatusReport : public ApplicationTest {
protected:
    std::vector<std::string> lines(const std::string& of_guid) { return split(update_status(app, "", of_guid), "\n"); }
};

TEST_F(StatusReport, ShowsWhatAProfileLeft) {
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

TEST_F(StatusReport, TakesOddValuesAsTheyAreStored) {
    _save_user_settings(app, {{"active_profile", 7}});
    pc.registry.put(keys::tcpip_interface(guid), {{"TcpNoDelay", "1"}, {"TcpAckFrequency", "often"}});
    pc.registry.put(keys::tcpip_parameters, {{"InitialRto", 0U}, {"SackOpts", 0U}});

    EXPECT_THAT(lines(guid),
                IsSupersetOf({"Current Profile: None (or Custom Settings)", "  - Nagle (TcpNoDelay): Enabled",
                              "  - Ack Frequency: often", "  - Initial RTO: 3000 ms", "  - SACK: Disabled"}));
}

TEST_F(StatusReport, OnlyTheNumberOneTurnsNagleOffAndSackOn) {
    for (const auto& [stored, nagle, sack] :
         {std::tuple<RegistryValue, std::string, std::string>{1U, "Disabled", "Enabled"},
          {2U, "Enabled", "Disabled"},
          {"1", "Enabled", "Disabled"}}) {
        pc.registry.put(keys::tcpip_interface(guid), {{"TcpNoDelay", stored}});
        pc.registry.put(keys::tcpip_parameters, {{"SackOpts", stored}});
        EXPECT_THAT(lines(guid), IsSupersetOf({"  - Nagle (TcpNoDelay): " + nagle, "  - SACK: " + sack}));
    }
}

TEST_F(StatusReport, AGuidThatNamesAnotherKeyCountsAsMissing) {
    pc.registry.put(subkey(keys::tcpip_interface(guid), "Other"), {{"TcpAckFrequency", 9U}});
    EXPECT_THAT(lines(guid + "\\Other"), testing::Contains("  - Ack Frequency: 2"));
}

TEST_F(StatusReport, AnUnexpectedErrorTakesTheReportsPlace) {
    pc.commands.answer("netsh", {.failure = Answer::Failure::refused});
    EXPECT_THAT(update_status(app, "", guid), StartsWith("A fatal error occurred while reading status:\n[WinError 5]"));
}

}  // namespace
}  // namespace kestrova
