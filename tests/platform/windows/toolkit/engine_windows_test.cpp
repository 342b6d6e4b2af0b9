// The program's own windows, as its engine defines them, shown by the real toolkit and read back from the screen.

#include "tests/platform/windows/toolkit/fixture.h"

#include <commctrl.h>

#include "core/desktop/controls.h"
#include "core/desktop/dialog_layouts.h"
#include "core/desktop/main_layout.h"
#include "core/foundation/language.h"
#include "core/installer/main_installer.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/windows/text.h"
#include "platform/windows/toolkit/model/colors.h"
#include "tests/support/fixtures.h"

namespace kestrova::windows {
namespace {

using simulated::click;

/// The engine runs on the simulated PC, with a script for its player; what it showed is then shown again for real.
class EngineWindows : public ApplicationTest {
protected:
    /// Whether the window stays above every window that is not itself kept on top.
    static bool topmost(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST; }

    /// The pop-up's title, else its first text that is not empty, as the toolkit titles it.
    static std::string title_of(const ui::Popup& popup) {
        const auto text = std::ranges::find_if(popup.texts, [](const std::string& each) { return !each.empty(); });
        return !popup.title.empty() || text == popup.texts.end() ? popup.title : *text;
    }

    /// Closes the pop-up as its user would, and waits until the call that showed it has returned.
    static void close_within(HWND target, std::future<bool>& shown, std::string_view awaited) {
        PostMessageW(target, WM_CLOSE, 0, 0);
        within(shown, "the pop-up to close: " + std::string(awaited));
    }

    /// The label inside the window, at any depth, that shows this text.
    static HWND label(HWND window, const std::string& text) {
        struct Search {
            std::wstring text;
            HWND found = nullptr;
        } search{widen(text)};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM data) {
                auto& [wanted, found] = *reinterpret_cast<Search*>(data);
                wchar_t window_class[16]{};
                GetClassNameW(child, window_class, 16);
                std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
                shown.resize(
                    static_cast<std::size_t>(GetWindowTextW(child, shown.data(), static_cast<int>(shown.size()))));
                if (std::wstring_view(window_class) != WC_STATICW || shown != wanted) return TRUE;
                found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        EXPECT_NE(search.found, nullptr) << "no label shows \"" << text << "\"";
        return search.found;
    }

    const std::unique_ptr<ui::Toolkit> screen = make_toolkit();
};

TEST_F(EngineWindows, OnlyTheInstallersRightsPromptAndItsCompletionStayOnTop) {
    write_file(program.executable, "MZ");  // the download that it copies
    pc.system.state.lock()->admin = false;
    toolkit.script = {click("-CANCEL_PERMISSION-")};
    main_installer(app);
    pc.system.state.lock()->admin = true;
    toolkit.script = {click("-EN-"), click("-INSTALL-")};
    main_installer(app);
    if (app.launch_thread.joinable()) {
        auto launched = std::async(std::launch::async, [&] { app.launch_thread.join(); });
        within(launched, "the installer's start of the installed program");
    }
    ASSERT_TRUE(toolkit.script.empty());

    std::map<std::string, bool> kept_on_top;
    for (const auto& shown : toolkit.screens) {
        const std::unique_ptr<ui::Window> window = screen->open(shown->definition);
        kept_on_top[shown->definition.title] = topmost(shown_window(widen(shown->definition.title).c_str()));
        window->close();
    }
    for (ui::Popup popup : toolkit.popups) {
        // A notice waits to be read, however soon it would close itself.
        popup.auto_close_duration = std::max(popup.auto_close_duration, std::chrono::seconds(3600));
        const std::string title = title_of(popup);
        auto answer = std::async(std::launch::async, [&] { return screen->popup(popup); });
        const HWND shown = shown_window(widen(title).c_str());
        kept_on_top[title] = topmost(shown);
        close_within(shown, answer, title);
    }
    EXPECT_EQ(kept_on_top, (std::map<std::string, bool>{{"Administrator Required", true},
                                                        {"Choose Language", false},
                                                        {"Kestrova Zuredader Installer", false},
                                                        {"Creating directories...", false},
                                                        {"Copying files...", false},
                                                        {"Creating shortcuts...", false},
                                                        {"Registering application...", false},
                                                        {"Installation Complete!", true}}));
}

TEST_F(EngineWindows, TheTextsGivenTheirOwnColourArePaintedInIt) {
    struct Colored {
        ui::WindowDefinition window;
        /// The text that the label shows. With a key, the label is given it by an update, as the program does.
        std::string text;
        std::string key;
    };
    const desktop::InitialValues initial({}, _get_default_settings());
    const ui::Color background = initial.background_color();
    const std::vector<std::string> choices{"First"};
    const auto main_window = [&] { return desktop::main_window_definition(app, initial, {}, ""); };
    std::map<std::string, Colored> elements;
    elements.emplace("rights, granted", Colored{main_window(), "Permission Status: Running as Administrator"});
    pc.system.state.lock()->admin = false;
    elements.emplace("rights, missing", Colored{main_window(), "Permission Status: Administrator Rights Required"});
    elements.emplace("plan dialog's note", Colored{desktop::plan_dialog_definition(app, choices, choices),
                                                   t(app, "manual.custom_engine.jitter_note")});
    elements.emplace("captured key",
                     Colored{desktop::hotkey_editor_definition(app, {}, choices, desktop::INPUT_BG_COLOR, background),
                             "ctrl+f9", desktop::captured_text_key});

    screen->set_options(desktop::desktop_look(background));
    std::map<std::string, ui::Color> colors;
    for (const auto& [name, element] : elements) {
        const ui::Text* defined = nullptr;
        for (const ui::Row& row : element.window.layout) {
            for (const ui::Element& each : row) {
                const auto* text = std::get_if<ui::Text>(&each);
                if (text && (element.key.empty() ? text->text == element.text : text->key == element.key))
                    defined = text;
            }
        }
        ASSERT_NE(defined, nullptr) << name;
        colors[name] = defined->text_color;

        const std::unique_ptr<ui::Window> window = screen->open(element.window);
        if (!element.key.empty()) window->update(element.key, {.value = element.text});
        const Rgb painted = parse_color(defined->text_color).value_or(Rgb{});
        EXPECT_TRUE(shows_color(label(shown_window(widen(element.window.title).c_str()), element.text),
                                RGB(painted.red, painted.green, painted.blue)))
            << name;
        window->close();
    }
    EXPECT_EQ(colors, (std::map<std::string, ui::Color>{{"rights, granted", "green"},
                                                        {"rights, missing", "red"},
                                                        {"plan dialog's note", "yellow"},
                                                        {"captured key", "yellow"}}));
}

}  // namespace
}  // namespace kestrova::windows
