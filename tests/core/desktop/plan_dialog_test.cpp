#include "core/plans/dynamic_plan.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

class PlanDialog : public DesktopTest {
protected:
    /// The text of the last preview, of a plan for this input; empty when there was none.
    std::string preview(const std::string& ping, const std::string& loss = "none",
                        const std::string& goal_text_key = "app.profiles.low_latency") {
        toolkit.screens.clear();
        play({click("-AUTO_TUNE-"), enter("-CUSTOM_PING-", ping),
              enter("-CUSTOM_LOSS-", t(app, "manual.custom_engine.loss_options." + loss)),
              enter("-CUSTOM_GOAL-", t(app, goal_text_key)), click("-GENERATE_PLAN-")});
        if (toolkit.screens.size() < 3) return {};
        return std::get<ui::Multiline>(last_screen().definition.layout.at(2).at(0)).default_text;
    }
};

TEST_F(PlanDialog, ReadsAPingOrARangeAndTheLossChosen) {
    const std::array<std::string, 3> cases[] = {
        {"80", "none", "Ping=80.0ms, Jitter=5.0ms, Packet Loss=0.0%"},
        {"80-100", "very_low", "Ping=90.0ms, Jitter=10.0ms, Packet Loss=0.5%"},
        {" 100 - 80 ", "low", "Ping=90.0ms, Jitter=10.0ms, Packet Loss=2.0%"},
        {"0", "medium", "Ping=0.0ms, Jitter=5.0ms, Packet Loss=5.0%"},
        {"12.34", "high", "Ping=12.3ms, Jitter=5.0ms, Packet Loss=10.0%"},
    };
    for (const auto& [ping, loss, metrics] : each_row(cases)) {
        EXPECT_THAT(
            preview(ping, loss),
            StartsWith("=== Custom Optimization Plan ===\nGoal: Extreme Low Latency\nMetrics: " + metrics + "\n\n- "));
    }
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_FALSE(stored().contains("active_profile"));
}

TEST_F(PlanDialog, PreviewsThePlanOfEachGoal) {
    const std::pair<std::string, std::string> goals[] = {
        {"app.profiles.low_latency", "low_latency"}, {"manual.custom_engine.goal_hitreg", "hitreg_priority"},
        {"app.profiles.stability", "stability"},     {"app.profiles.kb_delay", "kb_delay"},
        {"app.profiles.recommended", "balanced"},
    };
    for (const auto& [text_key, goal] : each_row(goals)) {
        std::string steps = "%\n\n";
        for (const Step& planned : generate_dynamic_profile(app, guid, 170, 30, 5, goal)) {
            steps += "- " + planned.error_msg_prefix + "\n";
        }
        EXPECT_THAT(preview("140-200", "medium", text_key), EndsWith(steps)) << goal;
    }
}

TEST_F(PlanDialog, RefusesAnyOtherPing) {
    for (const char* ping : {"", "fast", "-80", "80-", "80-90-100", "nan", "inf", "1-inf", "1e999"}) {
        toolkit.popups.clear();
        EXPECT_EQ(preview(ping), "") << ping;
        EXPECT_THAT(popups(), ElementsAre(HasSubstr("Please ensure the Ping format is correct"))) << ping;
    }
}

TEST_F(PlanDialog, AGoalThatIsNoneOfTheChoicesIsAnUnexpectedErrorAndTheInputStays) {
    // Nothing chosen, a text of no goal, and a goal in the other language.
    for (const std::string goal : {"", "Fastest", "極限低延遲"}) {
        toolkit.popups.clear();
        toolkit.screens.clear();
        play({click("-AUTO_TUNE-"), enter("-CUSTOM_PING-", "80-100"s), enter("-CUSTOM_GOAL-", goal),
              click("-GENERATE_PLAN-"), enter("-CUSTOM_GOAL-", t(app, "app.profiles.stability")),
              click("-GENERATE_PLAN-")});

        ASSERT_THAT(toolkit.popups, SizeIs(1)) << goal;
        EXPECT_EQ(toolkit.popups[0].kind, ui::Popup::Kind::error);
        EXPECT_THAT(
            toolkit.popups[0].texts,
            ElementsAre("Unexpected Error", "An unexpected error occurred while generating the plan: '" + goal + "'"));
        const auto& preview = std::get<ui::Multiline>(last_screen().definition.layout.at(2).at(0)).default_text;
        EXPECT_THAT(preview, HasSubstr("Goal: Maximum Stability (For High Packet Loss)\nMetrics: Ping=90.0ms"));
    }
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
}

TEST_F(PlanDialog, StaysOpenAfterAMistakeOrAReturnUntilItIsCancelled) {
    play({click("-AUTO_TUNE-"), enter("-CUSTOM_PING-", "8o"s), click("-GENERATE_PLAN-"), enter("-CUSTOM_PING-", "80"s),
          click("-GENERATE_PLAN-"), click(t(app, "manual.plan.btn_return")),
          click(t(app, "manual.custom_engine.btn_cancel")), click("-CHECK_STATUS-")});

    EXPECT_THAT(toolkit.screens, AllOf(SizeIs(3), Each(Pointee(Property(&Screen::closed, true)))));
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
}

TEST_F(PlanDialog, AnAppliedPlanIsReportedAsCustomEvenAfterAFailure) {
    for (const bool fails : {false, true}) {
        store({{"active_profile", "-PROFILE_STABILITY-"}});
        if (fails) pc.registry.deny_value(keys::tcpip_parameters, "SackOpts");
        toolkit.screens.clear();
        play({click("-AUTO_TUNE-"), click("-GENERATE_PLAN-"), click(t(app, "manual.plan.btn_apply")),
              enter("-ECN-", true)});

        EXPECT_THAT(popups().back(), StartsWith(t(app, fails ? "manual.status.error" : "manual.status.success")));
        EXPECT_EQ(interface_value("TcpNoDelay"), RegistryValue(1u));
        EXPECT_EQ(stored()["active_profile"], "custom");
        EXPECT_THAT(output(), AllOf(StartsWith("Current Profile: None"), HasSubstr("\n\n[Use Settings]\n[強制斷線]")));
    }
}

}  // namespace
}  // namespace kestrova
