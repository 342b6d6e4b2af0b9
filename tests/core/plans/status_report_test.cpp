#include "core/plans/status_report.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/foundation/settings.h"
#include "core/plans/profiles.h"
#include "platform/strings.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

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

// The whole report wherever its sources cannot be read, compared with fixtures/status_fallbacks.txt.
TEST_F(StatusReport, WhatCannotBeReadShowsTheFallbacksOfItsFixture) {
    std::string text = "The status report, without a settings file, where its sources cannot be read.\n";
    const auto report = [&](std::string_view where, const std::string& of_guid) {
        text += fmt::format("\n{}, {}:\n{}\n", where, app.APP_LANG.get(), update_status(app, "", of_guid));
    };

    pc.commands.answer("netsh interface tcp show global",
                       {.out = "Querying active state...\r\n\r\nTCP Global Parameters\r\n" + std::string(46, '-') +
                               "\r\nInitial RTO                         : 3000\r\n"
                               "Pacing Profile                      : off\r\n"});
    report("A fresh PC's registry, which has none of the values, and a listing without the rows", guid);

    pc.commands.answer("netsh", {.failure = Answer::Failure::not_found});
    report("No netsh, and an adapter without a TCP/IP interface key", "{00000000-0000-0000-0000-000000000000}");

    app.APP_LANG.set("zh-TW");
    pc.registry.deny_reading(keys::tcpip_parameters);
    pc.registry.deny_reading(keys::tcpip_interface(guid));
    pc.commands.answer("netsh",
                       {.status = 1, .out = "The requested operation requires elevation (Run as administrator).\r\n"});
    report("netsh fails, and neither registry key can be opened", guid);

    expect_fixture("tests/core/plans/fixtures/status_fallbacks.txt", text);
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
         each_row({std::tuple<RegistryValue, std::string, std::string>{1U, "Disabled", "Enabled"},
                   {2U, "Enabled", "Disabled"},
                   {"1", "Enabled", "Disabled"}})) {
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
