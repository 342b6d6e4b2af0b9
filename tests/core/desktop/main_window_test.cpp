#include "core/plans/status_report.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using MainWindow = DesktopTest;

const simulated::Adapter& wired = simulated::wired_adapter;
const simulated::Adapter& wireless = simulated::wireless_adapter;

TEST_F(MainWindow, FirstStartReportsOnTheFirstAdapterAndStoresTheDefaults) {
    play();

    EXPECT_THAT(last_screen().element<ui::Combo>("-INTERFACE-").choices,
                ElementsAre(wired.description, wireless.description));
    EXPECT_EQ(output(), update_status(app, wired.description, guid));
    EXPECT_EQ(app.hot_swap_target.get().CURRENT_SELECTED_GUID, guid);
    EXPECT_THAT(pc.console.lines(), Contains("[程式啟動] 熱切換功能已預設為對 [" + wired.description + "] 生效。"));
    EXPECT_TRUE(last_screen().closed());
    EXPECT_THAT(pc.registry.journal(), IsEmpty());

    Json expected = _get_default_settings();
    expected["-INTERFACE-"] = wired.description;
    EXPECT_EQ(stored(), expected);
}

TEST_F(MainWindow, TheInstallerRunsInItsPlace) {
    pc.environment.unset(mode_variable);
    play();

    ASSERT_THAT(toolkit.screens, Not(IsEmpty()));
    EXPECT_THAT(toolkit.screens.front()->definition.title,
                AnyOf(t("zh-TW", "installer.choose_lang_title"), t("en-US", "installer.choose_lang_title")));
    EXPECT_FALSE(app.hot_swap_target.get().has_adapter());
}

TEST_F(MainWindow, WithoutRightsItAsksForThemAndExitsWhateverCameOfThat) {
    pc.system.state.lock()->admin = false;
    EXPECT_THAT([&] { main(app); }, Throws<ExitRequest>(Field(&ExitRequest::status, 0)));
    EXPECT_THAT(pc.system.journal(), ElementsAre(StartsWith("start_elevated")));
    EXPECT_THAT(popups(), IsEmpty());

    pc.system.state.lock()->broken.insert("start_elevated");
    EXPECT_THAT([&] { main(app); }, Throws<ExitRequest>(Field(&ExitRequest::status, 0)));
    EXPECT_THAT(popups(), ElementsAre(StartsWith("Insufficient Permission | Cannot automatically elevate")));
    EXPECT_THAT(toolkit.screens, IsEmpty());
}

TEST_F(MainWindow, NothingIsTunedWhileTheSavedAdapterIsGone) {
    store({{"-INTERFACE-", "Unplugged"}});
    toolkit.answers = {true, true};
    play({click("-PROFILE_RECOMMENDED-"), click("-CHECK_STATUS-"), click("-USE_SETTINGS-"), click("-AUTO_TUNE-"),
          click("-APPLY_ALL-"), click("-RESET_ALL-"), enter("-INTERFACE-", "Unplugged"s)});

    EXPECT_THAT(popups(), AllOf(SizeIs(6), Each("Error | Please select a network interface first.")));
    EXPECT_EQ(output(), "");
    EXPECT_FALSE(app.hot_swap_target.get().has_adapter());
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

TEST_F(MainWindow, OpensOnAPcWithoutAdapters) {
    pc.registry.erase(simulated::adapter_class_subkey(0));
    pc.registry.erase(simulated::adapter_class_subkey(1));
    play();

    EXPECT_EQ(last_screen().text("-INTERFACE-"), "");
    EXPECT_EQ(output(), "");
}

TEST_F(MainWindow, AnotherAdapterIsStoredReportedAndSwappedAtOnce) {
    pc.registry.put(keys::tcpip_interface(wireless.guid), {{"TcpNoDelay", 1u}, {"TcpAckFrequency", 1u}});
    play({enter("-INTERFACE-", wireless.description),
          [&](Screen&) { EXPECT_EQ(stored()["-INTERFACE_GUID-"], wireless.guid); }});

    EXPECT_EQ(output(), update_status(app, wireless.description, wireless.guid));
    EXPECT_NE(output(), update_status(app, wired.description, guid));
    EXPECT_EQ(app.hot_swap_target.get().CURRENT_SELECTED_GUID, wireless.guid);
    EXPECT_EQ(app.hot_swap_target.get().CURRENT_INTERFACE_NAME, wireless.description);
}

TEST_F(MainWindow, ClosingStoresTheFinalValuesAndTheNextStartShowsThem) {
    store({{"APP_LANG", "zh-TW"}, {"foreign", {1, 2}}});
    play({enter("-SLIDER_DELAY-", 37.6), enter("-QOS_SCHEDULER-", true), enter("-QOS_DSCP-", "40"s),
          enter("-ECN-", true), enter("-MAX_SYNRETX-", true)});
    EXPECT_EQ(last_screen().text("-DELAY_VALUE_TEXT-"), "37");
    EXPECT_EQ(stored()["foreign"], Json({1, 2}));
    EXPECT_FALSE(stored().contains("-MAX_SYNRETX-") || stored().contains("-OUTPUT-"));
    EXPECT_THAT(pc.registry.journal(), IsEmpty());

    play({[](Screen& screen) { EXPECT_FALSE(screen.disabled("-QOS_APP-")); }, enter("-QOS_SCHEDULER-", false)});
    EXPECT_TRUE(last_screen().disabled("-QOS_APP-") && last_screen().disabled("-QOS_DSCP-"));
    EXPECT_EQ(last_screen().shown("-SLIDER_DELAY-"), ui::Value(37.6));
    EXPECT_EQ(last_screen().text("-QOS_DSCP-"), "40");
    EXPECT_EQ(last_screen().shown("-ECN-"), ui::Value(true));
    EXPECT_EQ(last_screen().text("-APPLY_ALL-"), t("zh-TW", "app.apply_all"));
}

/// A window whose closed event has lost every value but that of "-RSS-".
class ForgetfulWindow final : public ui::Window {
public:
    explicit ForgetfulWindow(std::unique_ptr<ui::Window> window) : window_(std::move(window)) {}

    ui::Event read() override {
        ui::Event event = window_->read();
        if (event.closed()) std::erase_if(event.values, [](const auto& entry) { return entry.first != "-RSS-"; });
        return event;
    }
    void update(const std::string& key, const ui::Update& update) override { window_->update(key, update); }
    ui::EventPoster poster() override { return window_->poster(); }
    void close() override { window_->close(); }

private:
    std::unique_ptr<ui::Window> window_;
};

class ForgetfulToolkit final : public ui::Toolkit {
public:
    explicit ForgetfulToolkit(ui::Toolkit& toolkit) : toolkit_(toolkit) {}

    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override {
        return std::make_unique<ForgetfulWindow>(toolkit_.open(definition));
    }
    void set_options(const ui::Options&) override {}
    ui::ButtonColor theme_button_color() override { return {}; }
    bool popup(const ui::Popup&) override { return true; }
    std::optional<std::string> popup_get_folder(const std::string&, const std::string&) override { return {}; }

private:
    ui::Toolkit& toolkit_;
};

TEST_F(MainWindow, ValuesThatAClosedWindowHasLostReplaceNothing) {
    ForgetfulToolkit forgetful(toolkit);
    Application hosted(machine, forgetful, &keyboard, app.program);
    store({{"-LSO-", true}, {"-MAX_CONN-", "12"}});
    main(hosted);
    toolkit.script = {enter("-ECN-", true), click("-PROFILE_KB_DELAY-"), enter("-RSS-", true)};
    main(hosted);

    const Json expected{
        {"-LSO-", true}, {"-MAX_CONN-", "12"}, {"-ECN-", true}, {"-RSS-", true}, {"-SLIDER_DELAY-", 100}};
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(stored()[key], value) << key;
    }
}

TEST_F(MainWindow, ShowsWhatItCanOfAHandEditedFile) {
    const struct {
        std::string key;
        Json stored;
        ui::Value shown;
    } cases[] = {
        {"-AUTO_KICK-", nullptr, true},
        {"-AUTO_KICK-", 0, false},
        {"-ECN-", "false", false},
        {"-ECN-", 1, true},
        {"-MAX_SYNRETX-", Json::array({true}), false},
        {"-QOS_APP-", Json::object(), "javaw.exe"s},
        {"-MAX_CONN-", 12, "12"s},
        {"-SLIDER_DELAY-", "fast", 50.0},
        {"-SLIDER_DELAY-", "nan", 50.0},
        {"-SLIDER_DELAY-", "70", 70.0},
        {"-SLIDER_HITREG-", 1e300, 100.0},
        {"-SLIDER_HITREG-", -3, 0.0},
        {"-INTERFACE-", Json::array(), wired.description},
    };
    for (const auto& [key, value, shown] : each_row(cases)) {
        store({{key, value}, {"hotkeys", value}, {"active_profile", value}, {"APP_LANG", value}});
        play();
        EXPECT_EQ(last_screen().shown(key), shown) << key << ": " << value;
    }
    for (const Json& color : each_row(Json{"red", "#12345", "#12345g", "#1234567", "", 123456, nullptr})) {
        store({{"-BACKGROUND_COLOR-", color}});
        play();
        EXPECT_EQ(last_screen().definition.background_color, "#01143B") << color;
    }
}

TEST_F(MainWindow, AWindowThatCouldNotReadTheSettingsSavesNothingOverThem) {
    store({{"-ECN-", true}, {"hotkeys", {{"profile_stability", "f9"}}}, {"APP_LANG", "en-US"}});
    const std::string before = read_file(settings_file());
    pc.system.state.lock()->refused_reads = 1'000'000;
    play({enter("-ECN-", false), enter("-INTERFACE-", wireless.description), enter("-COLOR-HEX-", "#aa0000"s),
          click("-PROFILE_STABILITY-")});
    pc.system.state.lock()->refused_reads = 0;

    EXPECT_EQ(toolkit.screens.size(), 2u);
    EXPECT_EQ(read_file(settings_file()), before);
    EXPECT_THAT(pc.console.lines(), Contains("保存設定失敗: "s + unread_settings_reason).Times(Ge(3)));

    // Once the file can be read, the window shows it, and saves again.
    play({enter("-RSS-", true)});
    EXPECT_EQ(last_screen().shown("-ECN-"), ui::Value(true));
    EXPECT_EQ(stored()["-RSS-"], true);
    EXPECT_EQ(stored()["hotkeys"], Json({{"profile_stability", "f9"}}));
}

TEST_F(MainWindow, AWindowThatCouldNotReadTheFileRecordsWhatThePlayerChangedOnceItCan) {
    const Json player{{"-ECN-", true},
                      {"-SLIDER_DELAY-", 20},
                      {"-INTERFACE-", wireless.description},
                      {"hotkeys", {{"profile_stability", "f9"}}},
                      {"APP_LANG", "en-US"}};
    store(player);
    pc.system.state.lock()->refused_reads = 1'000'000;
    toolkit.answers = {true};
    play({enter("-RSS-", true), [&](Screen&) { pc.system.state.lock()->refused_reads = 0; },
          click("-PROFILE_STABILITY-"), close_window()});

    Json expected = player;
    expected["-RSS-"] = true;
    expected["active_profile"] = "-PROFILE_STABILITY-";
    // The profile's slider presets.
    expected["-SLIDER_DELAY-"] = 70;
    expected["-SLIDER_HITREG-"] = 100;
    // The window chose the first adapter by itself, and tuned it: the record names it, so that a reset restores it.
    expected["-INTERFACE-"] = wired.description;
    expected["-INTERFACE_GUID-"] = wired.guid;
    EXPECT_EQ(nlohmann::json(stored()), nlohmann::json(expected));
    // What another program saved meanwhile is kept as well: only the player's own changes are put in.
    pc.system.state.lock()->refused_reads = 1'000'000;
    play({enter("-TIMESTAMPS-", true), [&](Screen&) {
              pc.system.state.lock()->refused_reads = 0;
              ASSERT_TRUE(update_user_settings(app, [](Json& settings) { settings["other"] = 1; }));
          }});
    expected["-TIMESTAMPS-"] = true;
    expected["other"] = 1;
    EXPECT_EQ(nlohmann::json(stored()), nlohmann::json(expected));
}

// A change that the player takes back is a change too: the file must not keep the one that was recorded before it.
TEST_F(MainWindow, AWindowThatCouldNotReadTheFileRecordsAChangeThatThePlayerTookBack) {
    store({{"-ECN-", true}});
    pc.system.state.lock()->refused_reads = 1'000'000;
    play({[&](Screen&) { pc.system.state.lock()->refused_reads = 0; }, enter("-RSS-", true), click("-APPLY_ALL-"),
          [&](Screen&) { EXPECT_EQ(stored()["-RSS-"], true); }, enter("-RSS-", false), close_window()});

    EXPECT_EQ(stored()["-ECN-"], true);
    EXPECT_EQ(stored()["-RSS-"], false) << "the box shows unticked, and the next start would show it ticked";
}

// Such a window has nothing of its own to put in while the player changed nothing, so the file stays as it was written.
TEST_F(MainWindow, AWindowThatCouldNotReadTheFileAndInWhichNothingChangedWritesNothing) {
    _ensure_settings_dir(app);
    const std::string written = R"({"-ECN-": true, "-INTERFACE-": ")" + wireless.description + R"("})";
    write_file(settings_file(), written);
    pc.system.state.lock()->refused_reads = 1'000'000;
    play({[&](Screen&) { pc.system.state.lock()->refused_reads = 0; }, close_window()});

    EXPECT_EQ(read_file(settings_file()), written);
    EXPECT_THAT(pc.console.lines(), Not(Contains(StartsWith("設定已保存到: "))));
}

TEST_F(MainWindow, AWindowRebuiltOnceTheFileCanBeReadShowsAndKeepsItsSettings) {
    store({{"-ECN-", true}, {"-SLIDER_DELAY-", 20}, {"-INTERFACE-", wireless.description}});
    pc.system.state.lock()->refused_reads = 1'000'000;
    play({enter("-OUTPUT-", "my notes"s), [&](Screen&) { pc.system.state.lock()->refused_reads = 0; },
          enter("-COLOR-HEX-", "#aa0000"s)});

    // What the first window showed rested on no read of the file, so the second one shows the file instead.
    ASSERT_EQ(toolkit.screens.size(), 2u);
    EXPECT_EQ(last_screen().shown("-ECN-"), ui::Value(true));
    EXPECT_EQ(last_screen().shown("-SLIDER_DELAY-"), ui::Value(20.0));
    EXPECT_EQ(last_screen().text("-INTERFACE-"), wireless.description);
    EXPECT_EQ(last_screen().text("-OUTPUT-"), "my notes");
    EXPECT_EQ(stored()["-ECN-"], true);
    EXPECT_EQ(stored()["-SLIDER_DELAY-"], 20);
    EXPECT_EQ(stored()["-INTERFACE-"], wireless.description);
}

TEST_F(MainWindow, AColourRebuildsTheWindowWithEverythingThatItShowed) {
    play({enter("-MAX_SYNRETX-", true), enter("-OUTPUT-", "my notes"s), enter("-COLOR-HEX-", ""s),
          enter("-COLOR-HEX-", "None"s), enter("-COLOR-HEX-", "#01143B"s), enter("-COLOR-HEX-", "#aa0000"s),
          [&](Screen& screen) {
              EXPECT_EQ(toolkit.screens.size(), 2u);
              EXPECT_TRUE(toolkit.screens.front()->closed());
              EXPECT_EQ(screen.definition.background_color, "#aa0000");
              EXPECT_EQ(toolkit.options.back().background_color, "#aa0000");
              EXPECT_EQ(stored()["-BACKGROUND_COLOR-"], "#aa0000");
          },
          click("-RESTORE_BG_COLOR-")});

    EXPECT_EQ(toolkit.screens.size(), 3u);
    EXPECT_EQ(last_screen().definition.background_color, "#01143B");
    EXPECT_EQ(last_screen().shown("-MAX_SYNRETX-"), ui::Value(true));
    EXPECT_EQ(last_screen().text("-OUTPUT-"), "my notes");
}

TEST_F(MainWindow, AConfirmedResetLeavesOnlyTheDefaults) {
    store({{"-ECN-", true}, {"-INTERFACE-", wireless.description}, {"active_profile", "custom"}});
    toolkit.answers = {false, true};
    play({enter("-RSS-", true), click("-RESET_DEFAULT-"), click("-RESET_DEFAULT-"),
          [&](Screen&) { EXPECT_EQ(stored(), _get_default_settings()); }});

    ASSERT_EQ(toolkit.screens.size(), 2u);
    EXPECT_EQ(last_screen().shown("-ECN-"), ui::Value(false));
    EXPECT_EQ(last_screen().shown("-RSS-"), ui::Value(false));
    EXPECT_EQ(last_screen().text("-INTERFACE-"), wired.description);
}

TEST_F(MainWindow, AResetThatCannotDeleteTheFileKeepsTheWindow) {
    std::filesystem::create_directories(to_path(settings_file()) / "in the way");
    toolkit.answers = {true};
    play({click("-RESET_DEFAULT-")});

    EXPECT_EQ(popups().back(), "Error | Failed to reset settings!");
    EXPECT_EQ(toolkit.screens.size(), 1u);
}

TEST_F(MainWindow, StartsTheDeviceManagerOrSaysWhyNot) {
    play({click("-OPEN_DEVICE_MANAGER-")});
    EXPECT_THAT(pc.commands.launches(), ElementsAre(FieldsAre(Words{"devmgmt.msc"}, Launch::Kind::shell, IsEmpty())));

    pc.commands.answer("devmgmt.msc", {.failure = simulated::Answer::Failure::refused});
    play({click("-OPEN_DEVICE_MANAGER-")});
    EXPECT_THAT(popups(), ElementsAre(StartsWith("Error | Could not open Device Manager:\n[WinError")));
}

}  // namespace
}  // namespace kestrova
