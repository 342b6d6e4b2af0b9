#include "core/plans/sliders.h"
#include "core/tuning/game/qos.h"
#include "tests/core/desktop/desktop_fixture.h"

namespace kestrova {
namespace {

using TuningButtons = DesktopTest;

TEST_F(TuningButtons, AProfileIsAppliedRecordedAndReported) {
    const struct {
        std::string key;
        std::string name;
        std::uint32_t ack_ticks;
        int delay;
        int hitreg;
    } profiles[] = {
        {"-PROFILE_RECOMMENDED-", "Best Gaming Settings (Recommended)", 5, 50, 70},
        {"-PROFILE_LOW_LATENCY-", "Extreme Low Latency", 0, 0, 30},
        {"-PROFILE_STABILITY-", "Maximum Stability (For High Packet Loss)", 4, 70, 100},
        {"-PROFILE_KB_DELAY-", "Maximize Knockback Delay (KB)", 10, 100, 50},
    };
    for (const auto& [key, name, ack_ticks, delay, hitreg] : profiles) {
        SCOPED_TRACE(key);
        toolkit.popups.clear();
        toolkit.answers = {true};
        play({click(key)});

        EXPECT_THAT(popups(), ElementsAre(StartsWith(name + " | This profile"), StartsWith("Optimizing..."),
                                          EndsWith(name + "\" profile has been successfully applied!")));
        EXPECT_TRUE(toolkit.popups.at(1).non_blocking);
        EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "TcpDelAckTicks"), RegistryValue(ack_ticks));
        EXPECT_EQ(stored()["active_profile"], key);
        EXPECT_EQ(stored()["-SLIDER_DELAY-"], delay);
        EXPECT_EQ(stored()["-SLIDER_HITREG-"], hitreg);
        EXPECT_EQ(last_screen().text("-HITREG_VALUE_TEXT-"), std::to_string(hitreg));
        EXPECT_THAT(last_screen().text("-OUTPUT-"),
                    AllOf(StartsWith("Current Profile: " + name), HasSubstr("\n\n[Use Settings]\n[強制斷線]")));
    }
}

TEST_F(TuningButtons, ADeclinedQuestionRunsNothing) {
    play({click("-PROFILE_RECOMMENDED-"), click("-RESET_ALL-")});

    EXPECT_THAT(popups(), SizeIs(2));
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_FALSE(stored().contains("active_profile"));
}

TEST_F(TuningButtons, AProfileWithAFailedStepIsNotRecordedAndKeepsTheSliders) {
    store({{"active_profile", "-PROFILE_STABILITY-"}, {"-SLIDER_HITREG-", 12}, {"-AUTO_KICK-", false}});
    pc.registry.deny_value(keys::tcpip_parameters, "SackOpts");
    toolkit.answers = {true};
    play({click("-PROFILE_RECOMMENDED-")});

    EXPECT_THAT(popups().back(), HasSubstr("with the following errors: | 啟用 SACK (精準重傳): 設定 SACK 失敗："));
    EXPECT_EQ(stored()["active_profile"], "");
    EXPECT_EQ(stored()["-SLIDER_HITREG-"], 12);
    EXPECT_THAT(output(), AllOf(HasSubstr("[Use Settings]"), Not(HasSubstr("[強制斷線]"))));
}

TEST_F(TuningButtons, TheSlidersApplyTheirPlanAndAreRecordedEvenAfterAFailure) {
    play({enter("-SLIDER_DELAY-", 90.0), enter("-SLIDER_HITREG-", 10.0), click("-USE_SETTINGS-")});

    simulated::Pc twin;
    Machine twin_machine{twin.registry, twin.commands, twin.system, twin.environment, twin.console};
    apply_slider_settings(twin_machine, guid, 90, 10);
    EXPECT_EQ(pc.registry.snapshot(), twin.registry.snapshot());
    EXPECT_THAT(popups(), ElementsAre("Applying slider settings...", "Slider settings applied successfully!",
                                      StartsWith("Use Settings | [強制斷線]")));
    EXPECT_THAT(output(), Not(HasSubstr("[Use Settings]")));

    store(Json::object());
    pc.registry.deny(keys::tcpip_parameters);
    play({enter("-SLIDER_DELAY-", 20.0), click("-USE_SETTINGS-"),
          [&](Screen&) { EXPECT_EQ(stored()["-SLIDER_DELAY-"], 20); }});
    EXPECT_THAT(popups(), Contains(StartsWith("Error applying slider settings | ")));
    EXPECT_EQ(stored()["active_profile"], "custom");
}

TEST_F(TuningButtons, ApplyAllStoresTheSwitchesFirstAndRunsNoRefresh) {
    store({{"active_profile", "custom"}});
    play({enter("-TCP_NODELAY-", true), enter("-MAX_CONN-", " 12 "s), enter("-INITIAL_RTO-", "300"s),
          enter("-MAX_SYNRETX_VAL-", "not in use"s), click("-APPLY_ALL-"), [&](Screen&) {
              EXPECT_EQ(stored()["-TCP_NODELAY-"], true);
              EXPECT_EQ(stored()["active_profile"], "");
          }});

    EXPECT_THAT(popups(), ElementsAre("Success | All settings have been successfully applied!"));
    EXPECT_EQ(interface_value("TcpNoDelay"), RegistryValue(1u));
    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "MaxConnectionsPerServer"), RegistryValue(12u));
    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "InitialRto"), RegistryValue(300u));
    EXPECT_THAT(pc.commands.lines(), Not(Contains(HasSubstr("ipconfig"))));
}

TEST_F(TuningButtons, ApplyAllWritesTheNumberThatWasMeantHoweverItWasTyped) {
    play({enter("-QOS_SCHEDULER-", true), enter("-QOS_DSCP-", " +040 "s), enter("-MAX_CONN-", "-0"s),
          click("-APPLY_ALL-")});

    EXPECT_EQ(pc.registry.value(qos_policy_key("javaw.exe"), "DSCP Value"), RegistryValue("40"));
    // The least that a REG_DWORD holds.
    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "MaxConnectionsPerServer"), RegistryValue(0u));
}

TEST_F(TuningButtons, ApplyAllRefusesAFieldWithoutAnIntegerBeforeItSavesOrRuns) {
    const std::pair<const char*, const char*> fields[] = {
        {"-QOS_DSCP-", "2.5"},
        {"-MAX_CONN-", "2.5"},
        {"-INITIAL_RTO-", "2.5"},
        {"-MAX_SYNRETX_VAL-", "2.5"},
        // Integers that no REG_DWORD holds, which its step would refuse after the others had run.
        {"-MAX_CONN-", "4294967296"},
        {"-MAX_CONN-", "-1"},
        {"-MAX_CONN-", "999999999999999999999999999999"},
    };
    for (const auto& [field, typed] : fields) {
        SCOPED_TRACE(std::string(field) + " " + typed);
        const Json before{{field, typed}, {"active_profile", "custom"}};
        store(before);
        toolkit.popups.clear();
        play({enter("-MAX_SYNRETX-", true), click("-APPLY_ALL-"), [&](Screen&) { EXPECT_EQ(stored(), before); }});

        EXPECT_THAT(popups(), ElementsAre("Error | Please enter a valid number!"));
        EXPECT_EQ(stored()["active_profile"], "custom");
        EXPECT_THAT(pc.registry.journal(), IsEmpty());
    }
}

TEST_F(TuningButtons, ApplyAllListsEveryFailedStep) {
    pc.registry.deny_value(keys::tcpip_parameters, "MaxConnectionsPerServer");
    play({enter("-QOS_SCHEDULER-", true), enter("-QOS_APP-", ""s), enter("-MAX_CONN-", "4294967295"s),
          click("-APPLY_ALL-")});

    EXPECT_THAT(popups(), ElementsAre(StartsWith("Error | The following errors occurred while applying settings:\n"
                                                 "QoS DSCP: QoS 應用程式名稱不能為空。\nTCP Max Connections: ")));
}

TEST_F(TuningButtons, ResetAllLeavesTheSameDefaultsWhateverWasTicked) {
    toolkit.answers = {true, true};
    play({click("-APPLY_ALL-"), click("-RESET_ALL-")});
    const auto registry = pc.registry.snapshot();
    const auto tcp_global = pc.commands.network.get().tcp_global;
    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "InitialRto"), std::nullopt);

    Json ticked = _get_default_settings();
    for (auto& [key, value] : ticked.items()) {
        // The driver's own RSS keyword is no part of the reset.
        if (value.is_boolean() && key != "-RSS-") value = true;
    }
    store(ticked);
    play({click("-APPLY_ALL-"), click("-RESET_ALL-")});

    EXPECT_EQ(popups().back(), "Success | All settings have been reset to defaults!");
    EXPECT_EQ(pc.commands.network.get().tcp_global, tcp_global);
    EXPECT_FALSE(machine.timer.get().TIMER_RESOLUTION_ENABLED);
    EXPECT_EQ(last_screen().shown("-ECN-"), ui::Value(true));
    for (const auto& [key, values] : pc.registry.snapshot()) {
        EXPECT_EQ(values, registry.contains(key) ? registry.at(key) : simulated::Registry::Values()) << key;
    }
}

TEST_F(TuningButtons, ResetAllClearsTheActiveProfileEvenAfterAFailure) {
    store({{"active_profile", "-PROFILE_STABILITY-"}});
    pc.commands.answer("ecncapability", {.status = 1});
    toolkit.answers = {true};
    play({click("-RESET_ALL-")});

    EXPECT_THAT(popups().back(), StartsWith("錯誤 | 還原過程中發生以下錯誤：\nECN 功能 (還原預設): "));
    EXPECT_THAT(output(), StartsWith("Current Profile: None"));
}

}  // namespace
}  // namespace kestrova
