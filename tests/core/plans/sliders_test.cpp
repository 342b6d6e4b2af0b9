#include "core/plans/sliders.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

#include "core/foundation/keys.h"
#include "core/plans/setters.h"
#include "platform/strings.h"
#include "tests/core/plans/steps.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"
#include "tests/support/step_arguments.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::StartsWith;
using Values = simulated::Registry::Values;
using Sliders = PcTest;

struct SliderCase {
    double delay;
    double hitreg;
    std::string_view arguments;
};

template <auto... Setters>
void expect_arguments(std::initializer_list<SliderCase> cases) {
    for (const auto& [delay, hitreg, arguments] : each_row(cases)) {
        EXPECT_EQ(arguments_of<Setters...>(slider_plan("g", delay, hitreg)), arguments) << delay << ", " << hitreg;
    }
}

TEST_F(Sliders, FiguresFollowTheCurves) {
    expect_arguments<set_tcp_parameters, set_tcp_delayed_ack, set_initial_rto, set_tcp_retransmission_aggressiveness>({
        {0, 0, "'g' 1 1 true | 'g' 0 | 500 | 8 4"},
        {29.9, 19, "'g' 1 1 true | 'g' 2 | 557 | 8 4"},
        {30, 20, "'g' 1 2 true | 'g' 2 | 562 | 8 4"},
        {59, 50, "'g' 1 2 true | 'g' 7 | 747 | 10 5"},
        {60, 81, "'g' 1 3 true | 'g' 7 | 1010 | 12 6"},
        {63, 80, "'g' 1 4 true | 'g' 8 | 1000 | 12 6"},
        // Only the end of the scale reaches the fifth acknowledgement.
        {99, 80, "'g' 1 4 true | 'g' 15 | 1000 | 12 6"},
        {100, 100, "'g' 1 5 true | 'g' 16 | 1200 | 14 7"},
        {400, 400, "'g' 1 19 true | 'g' 128 | 6100 | 56 28"},
    });
}

TEST_F(Sliders, TheDelayThresholdsAreStrict) {
    expect_arguments<set_force_packet_flush, set_interrupt_moderation, set_pacing_profile,
                     set_kb_delay_multimedia_profile, set_rsc>({
        {39, 50, "true | 'g' true | 'off' | false | false"},
        {40, 50, "false | 'g' true | 'off' | false | false"},
        {49, 50, "false | 'g' true | 'off' | false | false"},
        {50, 50, "false | 'g' false | 'internet' | false | false"},
        {80, 50, "false | 'g' false | 'internet' | false | false"},
        {81, 50, "false | 'g' false | 'internet' | true | false"},
        {90, 50, "false | 'g' false | 'internet' | true | false"},
        {91, 50, "false | 'g' false | 'internet' | true | true"},
    });
}

TEST_F(Sliders, HitRegistrationOverrulesTheDelayNearItsEnds) {
    expect_arguments<set_adapter_properties, set_afd_buffering_parameters, set_rsc>({
        {100, 19, "'g' true true true true 449 449 | true | false"},
        {100, 20, "'g' true false true true 467 467 | false | true"},
        {100, 29, "'g' true false true true 669 669 | false | true"},
        {100, 30, "'g' false false false false 695 695 | false | true"},
        {0, 80, "'g' false true false false 2825 2825 | true | false"},
        {0, 81, "'g' false false false false 4096 4096 | false | true"},
    });
}

/// The names of the setters that the plan calls, for its fixture.
const std::map<SetterId, std::string_view>& setter_names() {
    static const std::map<SetterId, std::string_view> names{
        {setter_id<set_tcp_parameters>(), "set_tcp_parameters"},
        {setter_id<set_nagle_per_interface>(), "set_nagle_per_interface"},
        {setter_id<set_tcp_delayed_ack>(), "set_tcp_delayed_ack"},
        {setter_id<set_initial_rto>(), "set_initial_rto"},
        {setter_id<set_tcp_retransmission_aggressiveness>(), "set_tcp_retransmission_aggressiveness"},
        {setter_id<set_force_packet_flush>(), "set_force_packet_flush"},
        {setter_id<set_afd_buffering_parameters>(), "set_afd_buffering_parameters"},
        {setter_id<set_congestion_provider>(), "set_congestion_provider"},
        {setter_id<set_tcp_max_dup_acks>(), "set_tcp_max_dup_acks"},
        {setter_id<set_sack>(), "set_sack"},
        {setter_id<set_ecn>(), "set_ecn"},
        {setter_id<set_non_sack_rtt_resiliency>(), "set_non_sack_rtt_resiliency"},
        {setter_id<set_max_syn_retransmissions>(), "set_max_syn_retransmissions"},
        {setter_id<set_timestamps>(), "set_timestamps"},
        {setter_id<set_adapter_properties>(), "set_adapter_properties"},
        {setter_id<set_interrupt_moderation>(), "set_interrupt_moderation"},
        {setter_id<set_rsc>(), "set_rsc"},
        {setter_id<set_rss>(), "set_rss"},
        {setter_id<set_adapter_eee_green>(), "set_adapter_eee_green"},
        {setter_id<set_kb_delay_multimedia_profile>(), "set_kb_delay_multimedia_profile"},
        {setter_id<set_pacing_profile>(), "set_pacing_profile"},
        {setter_id<set_auto_tuning>(), "set_auto_tuning"},
        {setter_id<set_network_throttling>(), "set_network_throttling"},
        {setter_id<set_system_responsiveness>(), "set_system_responsiveness"},
        {setter_id<set_game_priority>(), "set_game_priority"},
        {setter_id<set_timer_resolution>(), "set_timer_resolution"},
        {setter_id<set_dscp_for_java_family>(), "set_dscp_for_java_family"},
        {setter_id<set_qos_scheduler>(), "set_qos_scheduler"},
        {setter_id<set_llmnr>(), "set_llmnr"},
        {setter_id<set_netbios>(), "set_netbios"},
        {setter_id<set_ndu_disabled>(), "set_ndu_disabled"},
        {setter_id<set_scaling_heuristics>(), "set_scaling_heuristics"},
        {setter_id<set_tcp_chimney>(), "set_tcp_chimney"},
        {setter_id<set_tcp_fast_open>(), "set_tcp_fast_open"},
        {setter_id<set_dns_cache_optimization>(), "set_dns_cache_optimization"},
        {setter_id<set_network_buffer_optimization>(), "set_network_buffer_optimization"},
        {setter_id<set_tcp_connection_optimization>(), "set_tcp_connection_optimization"},
        {setter_id<set_tcp_global_aggressive>(), "set_tcp_global_aggressive"},
        {setter_id<set_dynamic_port_range_ipv4>(), "set_dynamic_port_range_ipv4"},
        {setter_id<set_tcp_max_connections>(), "set_tcp_max_connections"},
        {setter_id<boost_process_priority_if_running>(), "boost_process_priority_if_running"},
        {setter_id<set_process_affinity>(), "set_process_affinity"},
        {setter_id<set_nic_flow_control>(), "set_nic_flow_control"},
        {setter_id<set_nic_advanced_aggressive>(), "set_nic_advanced_aggressive"},
        {setter_id<set_media_sensing>(), "set_media_sensing"},
    };
    return names;
}

/// One line for each step: its setter with its arguments, and its description.
std::vector<std::string> step_lines(const Operations& plan) {
    std::vector<std::string> lines;
    for (const Step& step : plan) {
        const auto name = setter_names().find(step.func);
        const bool named = name != setter_names().end();
        EXPECT_TRUE(named) << "The step \"" << step.error_msg_prefix << "\" calls a setter without a name here.";
        lines.push_back(fmt::format("{}({})  \"{}\"", named ? name->second : "?", join(argument_texts(step, '"'), ", "),
                                    step.error_msg_prefix));
    }
    return lines;
}

// Every step of the plan, with its setter, its arguments and its description, compared whole with
// fixtures/slider_plans.txt.
TEST_F(Sliders, BuildsThePlansOfItsFixture) {
    const struct {
        double delay, hitreg;
    } positions[] = {
        // The default positions, the middle of both sliders.
        {50, 50},
        // The ends, each with the override of the hit-registration slider's end.
        {0, 0},
        {100, 100},
        // The last ACK frequency of 1, and the override below 20, which keeps the buffers interpolated.
        {29.9, 19},
        // The first of 2, and no override at 20, where the offloads are still turned off.
        {30, 20},
        // The last flush and the last offloads turned off, then neither.
        {39, 29},
        {40, 30},
        // The last interrupt moderation turned off and the last pacing "off", with no override at 80.
        {49, 80},
        // The first interpolated ACK frequency, with the override above 80.
        {60, 81},
        // The last position without the multimedia knockback profile, and the first with it.
        {80, 50},
        {81, 50},
        // The last position without RSC from the delay slider.
        {90, 50},
        // The first position with RSC from the delay slider.
        {91, 50},
    };
    std::string text =
        "The slider plan for the adapter \"{GUID}\": the whole plan at the default positions, and at each other pair "
        "of positions the steps that it builds otherwise. Each step is its setter with its arguments, and its "
        "description.\n";
    std::vector<std::string> first;
    for (const auto& [delay, hitreg] : each_row(positions)) {
        const std::vector<std::string> lines = step_lines(slider_plan("{GUID}", delay, hitreg));
        text += fmt::format("\ndelay {}, hit registration {}: {} steps\n", delay, hitreg, lines.size());
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (index < first.size() && lines[index] == first[index]) continue;
            text += fmt::format("  {:>2}  {}\n", index + 1, lines[index]);
        }
        if (first.empty()) first = lines;
    }
    expect_fixture("tests/core/plans/fixtures/slider_plans.txt", text);
}

TEST_F(Sliders, TheLaterOfTwoStepsDecidesASetting) {
    EXPECT_EQ(slider_plan(guid, 85, 50).size(), 45U);
    EXPECT_THAT(apply_slider_settings(machine, guid, 85, 50), IsEmpty());

    EXPECT_THAT(pc.registry.values(simulated::adapter_class_subkey(0)),
                IsSupersetOf(Values{{"*InterruptModeration", "0"}, {"ITR", "1"}, {"*ReceiveBuffers", "1358"}}));
    EXPECT_THAT(pc.registry.values(keys::games_task),
                IsSupersetOf(Values{{"Scheduling Category", "High"}, {"SFIO Priority", "Idle"}}));
    EXPECT_THAT(pc.registry.values(keys::tcpip_parameters),
                IsSupersetOf(Values{{"EnablePMTUBHDetect", 0U}, {"Tcp1323Opts", 3U}, {"DisableMediaSense", 1U}}));
    EXPECT_EQ(pc.commands.network.get().dynamic_ports["udp"], (simulated::PortRange{1024, 64511}));
}

TEST_F(Sliders, FailedStepsAreReportedInOrder) {
    pc.registry.deny(keys::tcpip_interface(guid));
    pc.registry.deny(keys::dns_cache_parameters);
    EXPECT_THAT(apply_slider_settings(machine, guid, 50, 50),
                ElementsAre(StartsWith("TCP 核心: "), StartsWith("額外 Nagle 保險: "), StartsWith("DNS 快取: ")));
}

TEST_F(Sliders, APositionWithoutFiguresChangesNothing) {
    for (const double position : {-0.5, std::nan(""), HUGE_VAL, 1e300}) {
        EXPECT_THROW(apply_slider_settings(machine, guid, position, 50), std::logic_error) << position;
        EXPECT_THROW(apply_slider_settings(machine, guid, 50, position), std::logic_error) << position;
    }
    // Its ACK frequency is beyond a REG_DWORD: the plan is refused whole, not only the step that writes it.
    EXPECT_THROW(apply_slider_settings(machine, guid, 2e8, 50), std::out_of_range);
    EXPECT_EQ(slider_plan(guid, 1.6e8, 2e8).size(), 45U);
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

}  // namespace
}  // namespace kestrova
