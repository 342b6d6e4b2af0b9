#include "core/desktop/hotkeys.h"

#include <future>

#include "core/desktop/hotkey_editor.h"
#include "core/plans/status_report.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/eventually.h"

namespace kestrova {
namespace {

class Hotkeys : public DesktopTest {
protected:
    Hotkeys() { app.hot_swap_target.set({guid, "My adapter"}); }

    std::vector<std::string> posted;
    ui::EventPoster window = [this](const std::string& key, const std::string& value) {
        posted.push_back(key + value);
    };
};

TEST_F(Hotkeys, EachBindingIsRegisteredWhateverBecomesOfTheOthers) {
    app.HOTKEY_CONFIG.set({{"profile_stability", "f9"}, {"", "f1"}, {"profile_kb_delay", ""}, {"mine", "f10"}});
    keyboard.add_hotkey("old", [] {});
    keyboard.take("f9");
    update_hotkey_listener(app, window);

    EXPECT_THAT(keyboard.hotkeys(), ElementsAre("f10"));
    EXPECT_THAT(pc.console.lines(),
                ElementsAre(StartsWith("  - 綁定快捷鍵 [f9] 失敗: "), "  - 快捷鍵已綁定: [f10] -> mine"));
}

TEST_F(Hotkeys, ASwapAppliesItsProfileWithoutAKickAndTellsTheWindow) {
    execute_hot_swap(app, "profile_kb_delay", window);

    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "TcpDelAckTicks"), RegistryValue(10u));
    EXPECT_THAT(pc.console.lines(),
                ElementsAre("", "[熱切換觸發] 正在為網卡 [My adapter] 套用 Profile: kb_delay...",
                            "[熱切換] 成功套用 Profile: kb_delay。效果應已生效。",
                            "[熱切換] 正在刷新網路狀態以套用變更...", "[熱切換] 網路狀態刷新完成。"));
    EXPECT_THAT(pc.commands.lines(), AllOf(Contains("ipconfig /flushdns"), Not(Contains(HasSubstr("Firewall")))));
    EXPECT_THAT(posted, ElementsAre("-HOTKEY_APPLIED-"));
    EXPECT_FALSE(path_exists(settings_file()));
}

TEST_F(Hotkeys, FailedStepsArePrintedAndTheRefreshStillRunsWithoutAWindow) {
    pc.registry.deny_value(keys::tcpip_parameters, "SackOpts");
    execute_hot_swap(app, "profile_stability", {});

    EXPECT_THAT(
        pc.console.lines(),
        ElementsAre("", _, StartsWith("[熱切換] 完成，但有錯誤：\n切換失敗 (啟用 SACK (精準重傳)): 設定 SACK 失敗："),
                    "[熱切換] 網路狀態刷新完成。"));
    const Step throwing{.error_msg_prefix = "step",
                        .run = [](Machine&) -> ResultPair { throw std::runtime_error("no"); }};
    EXPECT_THAT(_apply_profile_hotswap(machine, {throwing}), ElementsAre("切換異常 (step): no"));
}

TEST_F(Hotkeys, AnUnknownActionOrAMissingAdapterAppliesNothing) {
    execute_hot_swap(app, "profile_mine", window);
    app.hot_swap_target.set({});
    execute_hot_swap(app, "profile_stability", window);

    EXPECT_THAT(pc.console.lines(),
                ElementsAre("", EndsWith("Profile: mine..."), "[熱切換] 失敗：找不到對應的操作 'profile_mine'。",
                            "[熱切換] 失敗：尚未在主程式中選擇網路卡。"));
    EXPECT_THAT(pc.registry.journal(), IsEmpty());
    EXPECT_THAT(posted, IsEmpty());
}

TEST_F(Hotkeys, TheEndOfTheProcessWaitsForARunningSwapAndAllowsNoOther) {
    // The swap stalls at its first command for as long as this thread holds the simulated network.
    std::future<void> swap;
    std::future<std::string> last_line_at_the_end;
    {
        const auto stalled = pc.commands.network.lock();
        swap = std::async(std::launch::async, [&] { execute_hot_swap(app, "profile_stability", {}); });
        ASSERT_TRUE(eventually([&] { return !pc.console.lines().empty(); })) << "the swap never began";
        last_line_at_the_end = std::async(std::launch::async, [&] {
            end_hot_swaps(app);
            return pc.console.lines().back();
        });
        EXPECT_EQ(last_line_at_the_end.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    }
    EXPECT_EQ(last_line_at_the_end.get(), "[熱切換] 網路狀態刷新完成。");

    const auto written = pc.registry.journal();
    execute_hot_swap(app, "profile_kb_delay", window);
    EXPECT_EQ(pc.registry.journal(), written);
}

TEST_F(Hotkeys, AStoredKeyUpdatesTheReportOfARebuiltWindow) {
    store({{"hotkeys", {{"profile_low_latency", "f9"}, {"profile_stability", 7}}}});
    play({click("-RESTORE_BG_COLOR-"), [&](Screen&) { std::jthread([&] { keyboard.press("f9"); }); }});

    EXPECT_THAT(keyboard.hotkeys(), ElementsAre("f9"));
    EXPECT_EQ(last_screen().text("-OUTPUT-"), update_status(app, "", guid));
    EXPECT_NE(last_screen().text("-OUTPUT-"), output());
}

class HotkeyEditor : public Hotkeys {
protected:
    void edit(std::deque<simulated::Toolkit::Action> script) {
        toolkit.script = std::move(script);
        open_hotkey_window(app, "#111111", "#222222", window);
    }

    /// The player captures a combination, or fails to.
    simulated::Toolkit::Action capture(std::optional<std::string> combination) {
        return [=, this](Screen& screen) {
            toolkit.script.push_front([=, this](Screen& waiting) {
                EXPECT_TRUE(waiting.disabled("-SET_KEY_BTN-"));
                keyboard.answer_capture(combination);
                waiting.await_posted_event();
            });
            screen.click("-SET_KEY_BTN-");
        };
    }

    static simulated::Toolkit::Action choose(const std::string& action) {
        return enter("-ACTION_COMBO-", "Apply - " + action);
    }
    static simulated::Toolkit::Action select(const std::string& line) {
        return enter("-HOTKEY_LIST-", std::vector{line});
    }

    const simulated::Toolkit::Action add = click("-ADD_HOTKEY-");
    const simulated::Toolkit::Action remove = click("-REMOVE_HOTKEY-");
};

TEST_F(HotkeyEditor, EditsTheStoredBindingsAndTheMainWindowKeepsThem) {
    store({{"hotkeys", {{"profile_stability", "f1"}, {"mine", "f2"}, {"profile_recommended", "f3"}}}});
    play({click("-OPEN_HOTKEY_WINDOW-"), capture("Ctrl+Alt+1"), choose("Maximize Knockback"), add,
          choose("Extreme Low Latency"), add, capture("f4"), choose("Maximum Stability"), add, remove,
          select("'f2' -> mine"), remove, select("'f3' -> Apply - Best Gaming Settings"), remove,
          click("-SAVE_HOTKEYS-")});

    EXPECT_THAT(
        std::get<std::vector<std::string>>(last_screen().shown("-HOTKEY_LIST-")),
        ElementsAre("'f4' -> Apply - Maximum Stability", "'f2' -> mine", "'ctrl+alt+1' -> Apply - Maximize Knockback"));
    EXPECT_EQ(stored()["hotkeys"],
              Json({{"profile_stability", "f4"}, {"mine", "f2"}, {"profile_kb_delay", "ctrl+alt+1"}}));
    EXPECT_THAT(keyboard.hotkeys(), ElementsAre("f4", "f2", "ctrl+alt+1"));
}

TEST_F(HotkeyEditor, BindingsThatCouldNotBeReadAreReadAgainAndNeverSavedOverTheStoredOnes) {
    store({{"-ECN-", true}, {"hotkeys", {{"profile_stability", "f1"}}}});
    const std::string before = read_file(settings_file());
    const auto refuse_reads = [&](int reads) { pc.system.state.lock()->refused_reads = reads; };
    const simulated::Toolkit::Action readable = [&](Screen&) { refuse_reads(0); };

    // Refused while the editor opens, and readable when it saves: it saves nothing, since it never saw the bindings.
    // Nor does the window, in which the player changed nothing else.
    refuse_reads(1'000'000);
    play({click("-OPEN_HOTKEY_WINDOW-"), capture("f5"), choose("Maximum Stability"), add, readable,
          click("-SAVE_HOTKEYS-")});
    EXPECT_EQ(read_file(settings_file()), before);
    EXPECT_THAT(pc.console.lines(), Contains("保存設定失敗: "s + unread_settings_reason).Times(1));

    // Readable when the editor opens, the bindings are read there, and saved with the player's change.
    app.HOTKEY_CONFIG.set({});
    refuse_reads(1'000'000);
    play({readable, click("-OPEN_HOTKEY_WINDOW-"),
          [](Screen& editor) {
              EXPECT_THAT(std::get<std::vector<std::string>>(editor.shown("-HOTKEY_LIST-")),
                          ElementsAre("'f1' -> Apply - Maximum Stability"));
          },
          choose("Maximize Knockback"), capture("f6"), add, click("-SAVE_HOTKEYS-")});
    EXPECT_EQ(stored(),
              Json({{"-ECN-", true}, {"hotkeys", {{"profile_stability", "f1"}, {"profile_kb_delay", "f6"}}}}));
}

TEST_F(HotkeyEditor, AWindowOpenedOnABrokenFileThatIsMendedMeanwhileKeepsEveryKeyOfThePlayers) {
    const Json player{{"-ECN-", true},       {"-QOS_APP-", "mine.exe"},
                      {"-MAX_CONN-", "500"}, {"-BACKGROUND_COLOR-", "#112233"},
                      {"APP_LANG", "en-US"}, {"hotkeys", {{"profile_stability", "f9"}}}};
    store(player);
    const std::string whole = read_file(settings_file());
    // An editor put a byte order mark before it, and the player takes it out while the window is open.
    write_file(settings_file(), "\xEF\xBB\xBF" + whole);
    const simulated::Toolkit::Action mend = [&](Screen&) { write_file(settings_file(), whole); };
    play({mend, click("-OPEN_HOTKEY_WINDOW-"), click("-SAVE_HOTKEYS-"), close_window()});

    EXPECT_EQ(stored(), player);
    EXPECT_FALSE(path_exists(broken_settings_copy(settings_file(), 1)));
}

TEST_F(HotkeyEditor, AWindowThatReadTheFileKeepsTheStoredBindingsOfAnEditorThatCouldNot) {
    store({{"hotkeys", {{"profile_stability", "f1"}}}});
    // Refused for the loads of the language and the bindings, and read by the window's.
    pc.system.state.lock()->refused_reads = 2 * (settings_read_patience / held_file_pause + 2);
    const simulated::Toolkit::Action refused = [&](Screen&) { pc.system.state.lock()->refused_reads = 1'000'000; };
    const simulated::Toolkit::Action readable = [&](Screen&) { pc.system.state.lock()->refused_reads = 0; };
    play({refused, click("-OPEN_HOTKEY_WINDOW-"), readable, click("-SAVE_HOTKEYS-"), close_window()});

    EXPECT_EQ(stored()["hotkeys"], Json({{"profile_stability", "f1"}}));
    EXPECT_FALSE(stored()["-INTERFACE-"].empty()) << "the window saved nothing";
}

TEST_F(HotkeyEditor, AFailedCaptureForgetsTheOneBefore) {
    edit({capture("f5"), capture(std::nullopt), choose("Maximum Stability"), add});

    EXPECT_EQ(last_screen().text("-CAPTURED_KEY_TEXT-"), "捕獲失敗!");
    EXPECT_FALSE(last_screen().disabled("-SET_KEY_BTN-"));
    EXPECT_THAT(app.HOTKEY_CONFIG.get(), IsEmpty());
}

TEST_F(HotkeyEditor, ClosingEndsAWaitingCaptureAndStillStoresAndRegisters) {
    store({{"-ECN-", true}});
    edit({capture("f5"), choose("Maximum Stability"), add, click("-SET_KEY_BTN-"), close_window()});
    keyboard.press("f5");

    EXPECT_EQ(stored(), Json({{"-ECN-", true}, {"hotkeys", {{"profile_stability", "f5"}}}}));
    EXPECT_THAT(posted, ElementsAre("-HOTKEY_APPLIED-"));
}

TEST_F(HotkeyEditor, WithoutAKeyboardItOnlySaysSoAndTheStoredBindingsStay) {
    Application keyless(machine, toolkit, nullptr, app.program);
    store({{"hotkeys", {{"profile_stability", "f1"}}}});
    toolkit.script = {click("-OPEN_HOTKEY_WINDOW-")};
    main(keyless);

    EXPECT_THAT(popups(), ElementsAre(EndsWith(t(app, "app.hotkeys.error_no_keyboard_lib"))));
    EXPECT_THAT(toolkit.screens, SizeIs(1));
    EXPECT_EQ(stored()["hotkeys"], Json({{"profile_stability", "f1"}}));
}

}  // namespace
}  // namespace kestrova
