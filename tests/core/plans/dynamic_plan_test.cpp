#include "core/plans/dynamic_plan.h"

#include <cmath>

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/plans/setters.h"
#include "tests/core/plans/steps.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using DynamicPlan = ApplicationTest;

/// Each description after its step's number; where `before` is given, only those that differ from it.
std::string numbered(const std::vector<std::string>& descriptions, const std::vector<std::string>& before = {}) {
    std::string text;
    for (std::size_t index = 0; index < descriptions.size(); ++index) {
        if (index < before.size() && descriptions[index] == before[index]) continue;
        text += fmt::format("    {:>2}  {}\n", index + 1, descriptions[index]);
    }
    return text;
}

TEST_F(DynamicPlan, TheNetworkDecidesTimeoutRetransmissionsAndTimestamps) {
    const double nan = std::nan("");
    const struct {
        double ping, jitter, loss;
        std::string_view goal, arguments;
    } cases[] = {
        // Timestamps from just past 80 ms, and the higher factor of the timeout from just past 150 ms.
        {80, 5, 0, "low_latency", "277 | 12 6 | false"},
        {80.1, 5, 0, "low_latency", "277 | 12 6 | true"},
        {150, 0, 0, "balanced", "450 | 12 6 | true"},
        {150.1, 0, 0, "balanced", "525 | 12 6 | true"},
        {200, 20, 3, "balanced", "980 | 15 7 | true"},
        {200, 0, 0, "stability", "800 | 14 7 | true"},
        // The floors of the figures: ping 1, jitter and loss 0, below, at and just past each.
        {100, -50, -5, "kb_delay", "350 | 12 6 | true"},
        {-100, 10, 0, "hitreg_priority", "91 | 12 6 | false"},
        {0.5, 0, 1, "stability", "44 | 15 7 | false"},
        {1, 0, 1, "stability", "44 | 15 7 | false"},
        {1.25, 0, 1, "stability", "45 | 15 7 | false"},
        {5.25, -50, 0, "stability", "21 | 14 7 | false"},
        {5.25, 0.1, 0, "stability", "22 | 14 7 | false"},
        {5.25, 0, -5, "stability", "21 | 14 7 | false"},
        {5.25, 0, 0.025, "stability", "22 | 14 7 | false"},
        // Below each floor again, where a floor a little higher would reach the next millisecond.
        {0.5, 0.075, 1, "stability", "44 | 15 7 | false"},
        {5.375, -50, 0, "stability", "21 | 14 7 | false"},
        {5.4, 0, -5, "stability", "21 | 14 7 | false"},
        // The timeout just inside and beyond each of its limits, 20 and 5000 ms.
        {5.25, 0, 0, "stability", "21 | 14 7 | false"},
        {nan, nan, nan, "stability", "20 | 14 7 | false"},
        {1249.75, 0, 0, "stability", "4999 | 14 7 | true"},
        {HUGE_VAL, 0, 1.9, "balanced", "5000 | 13 6 | true"},
    };
    for (const auto& [ping, jitter, loss, goal, arguments] : each_row(cases)) {
        const Operations plan = generate_dynamic_profile(app, "g", ping, jitter, loss, goal);
        EXPECT_EQ((arguments_of<set_initial_rto, set_tcp_retransmission_aggressiveness, set_timestamps>(plan)),
                  arguments)
            << "ping " << ping << ", jitter " << jitter << ", loss " << loss << ", " << goal;
    }
    EXPECT_THROW(generate_dynamic_profile(app, "g", 80, 5, 1e19, "balanced"), std::out_of_range);
}

TEST_F(DynamicPlan, TheGoalDecidesTheRest) {
    const struct {
        std::string_view goal, protocol, adapter;
    } cases[] = {
        {"low_latency", "'g' 1 1 true | 'g' 0 | 2 | 'off' | 10 | 64 true false false | true | false",
         "'g' true true true true 1024 1024 | false | false"},
        {"hitreg_priority", "'g' 1 1 true | 'g' 0 | 2 | 'lowdelay' | 10 | 64 true false false | true | false",
         "'g' false false false false 2048 2048 | false | false"},
        {"stability", "'g' 1 1 true | 'g' 0 | 3 | 'internet' | 2 | 128 true true false | false | true",
         "'g' false false false false 4096 4096 | true | false"},
        {"kb_delay", "'g' 0 5 true | 'g' 16 | 2 | 'internet' | 2 | 128 true true false | false | false",
         "'g' false false false false 2048 2048 | false | true"},
        {"STABILITY", "'g' 1 2 true | 'g' 6 | 2 | 'lowdelay' | 10 | 128 true false false | false | false",
         "'g' false false false false 2048 2048 | true | false"},
    };
    for (const auto& [goal, protocol, adapter] : each_row(cases)) {
        const Operations plan = generate_dynamic_profile(app, "g", 80, 5, 0, goal);
        EXPECT_EQ(plan.size(), 33U) << goal;
        EXPECT_EQ((arguments_of<set_tcp_parameters, set_tcp_delayed_ack, set_max_syn_retransmissions,
                                set_pacing_profile, set_initial_congestion_window, set_tcp_protocol_parameters,
                                set_afd_buffering_parameters, set_dynamic_port_range_ipv4>(plan)),
                  protocol)
            << goal;
        EXPECT_EQ((arguments_of<set_adapter_properties, set_rsc, set_kb_delay_multimedia_profile>(plan)), adapter)
            << goal;
        // A key that the table lacks would show as itself.
        EXPECT_THAT(descriptions_of(plan), Each(Not(HasSubstr("plan.")))) << goal;
    }
}

TEST_F(DynamicPlan, DescriptionsShowThePlansOwnFiguresInTheCurrentLanguage) {
    EXPECT_THAT(descriptions_of(generate_dynamic_profile(app, guid, 200, 20, 3, "kb_delay")),
                IsSupersetOf(
                    {"TCP Core: NoDelay=0, AckFreq=5", "Initial Retransmission Timeout (RTO): 980ms",
                     "TCP Retransmissions: Data=15, Connection=7", "Congestion Control Provider: CUBIC",
                     "Initial Congestion Window (IW): Default", "TCP Protocol Behavior: TTL=128, Global Buffer=Enabled",
                     "Force Packet Flush (Socket Layer): Disabled", "NIC Properties: Offload=NIC, Buffers=2048",
                     "Timestamps: Enabled", "Multimedia Scheduling: Knockback Delay Mode"}));

    app.APP_LANG.set("zh-TW");
    EXPECT_THAT(descriptions_of(generate_dynamic_profile(app, guid, 80, 5, 0, "stability")),
                IsSupersetOf({"動態埠範圍: 已優化", "RSC: 已啟用", "時間戳: 已禁用"}));
}

// Every text that a goal or the network picks, in both languages, compared whole with fixtures/dynamic_plans.*.txt.
TEST_F(DynamicPlan, DescribesEachGoalAsItsFixtureHolds) {
    const struct {
        double ping, jitter, loss;
    } networks[] = {
        // The dialog's default, where 80 ms is not yet long enough for timestamps.
        {80, 5, 0},
        // Long enough to raise a low factor of the timeout, and a loss that adds to both retransmission counts.
        {200, 20, 3},
        // What the dialog takes for a ping of 0, which the floors lift to the shortest timeout.
        {0, 0, 0},
    };
    for (const char* language : {"en-US", "zh-TW"}) {
        app.APP_LANG.set(language);
        std::string text = fmt::format(
            "The step descriptions of the dynamic plan, built in {}: for each goal, the whole plan for the first "
            "network, and for each other network the steps that it describes otherwise.\n",
            language);
        for (const char* goal : {"low_latency", "hitreg_priority", "stability", "kb_delay", "balanced"}) {
            text += fmt::format("\n{}\n", goal);
            std::vector<std::string> first;
            for (const auto& [ping, jitter, loss] : networks) {
                const auto described = descriptions_of(generate_dynamic_profile(app, guid, ping, jitter, loss, goal));
                text += fmt::format("  ping {}, jitter {}, loss {}\n", ping, jitter, loss) + numbered(described, first);
                if (first.empty()) first = described;
            }
        }
        expect_fixture(fmt::format("tests/core/plans/fixtures/dynamic_plans.{}.txt", language), text);
    }
}

TEST_F(DynamicPlan, ChangesThePcOnlyWhenItIsRun) {
    const Operations plan = generate_dynamic_profile(app, guid, 200, 20, 3, "stability");
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_THAT(pc.commands.journal(), IsEmpty());

    EXPECT_THAT(_apply_settings(machine, plan), IsEmpty());
    EXPECT_THAT(pc.registry.values(keys::tcpip_parameters),
                IsSupersetOf(simulated::Registry::Values{
                    {"InitialRto", 1120U}, {"TcpMaxDupAcks", 1U}, {"DisableMediaSense", 1U}}));
    EXPECT_EQ(pc.registry.value(keys::netbios_interface(guid), "NetbiosOptions"), RegistryValue(2U));
    EXPECT_EQ(pc.commands.network.get().tcp_global["autotuninglevel"], "disabled");
}

}  // namespace
}  // namespace kestrova
