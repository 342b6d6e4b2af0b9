#include "core/plans/sliders.h"

#include <cmath>

#include "core/foundation/keys.h"
#include "core/plans/setters.h"
#include "tests/core/plans/steps.h"
#include "tests/support/fixtures.h"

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
    for (const auto& [delay, hitreg, arguments] : cases) {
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
        {100, 100, "'g' 1 5 true | 'g' 16 | 1200 | 14 7"},
        {400, 400, "'g' 1 19 true | 'g' 128 | 6100 | 56 28"},
    });
}

TEST_F(Sliders, TheDelayThresholdsAreStrict) {
    expect_arguments<set_force_packet_flush, set_interrupt_moderation, set_pacing_profile,
                     set_kb_delay_multimedia_profile, set_rsc>({
        {39, 50, "true | 'g' true | 'off' | false | false"},
        {40, 50, "false | 'g' true | 'off' | false | false"},
        {50, 50, "false | 'g' false | 'internet' | false | false"},
        {80, 50, "false | 'g' false | 'internet' | false | false"},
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
