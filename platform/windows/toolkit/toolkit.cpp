#include "platform/windows/toolkit/toolkit.h"

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>
#include <utility>

#include "platform/windows/handles.h"
#include "platform/windows/message_thread.h"
#include "platform/windows/toolkit/model/popups.h"
#include "platform/windows/toolkit/system_dialogs.h"
#include "platform/windows/toolkit/window_stack.h"

namespace kestrova::windows {
namespace {

/// The windows, and the thread that alone touches them.
struct Screen {
    Screen() {
        thread.post([] {
            // The executable's manifest says the same, but another host's need not.
            SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
            const INITCOMMONCONTROLSEX classes{sizeof classes,
                                               ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
            // The common controls are loaded here, by the thread of the windows, not by the loader before the program
            // starts: a run that shows no window never pays for their start, and the first window is shown sooner. The
            // manifest's activation context still gives version 6. Without the library, a window that needs one of the
            // controls that only it has cannot be made, and says so.
            try {
                system_function<decltype(InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx")(&classes);
            } catch (const std::exception&) {
            }
        });
    }
    ~Screen() {
        thread.post([this] { windows.close_all(); });
    }

    WindowStack windows;
    MessageThread thread{[this](MSG& message) { return windows.take(message); }};
};

/// The caller's hold on a window.
class OpenWindow final : public ui::Window {
public:
    OpenWindow(std::shared_ptr<Screen> screen, WindowStack::Id id) : screen_(std::move(screen)), id_(std::move(id)) {}
    ~OpenWindow() override { close(); }

    ui::Event read() override {
        // Windows asks for the cursor again only when the pointer moves.
        if (id_->events.reader_busy()) screen_->thread.post(end_busy_cursor);

        const auto entry = closed_ ? std::nullopt : id_->events.wait();
        ui::Event event{.values = screen_->thread.call([this] {
            const TopWindow* window = screen_->windows.find(id_);
            return window ? window->values() : id_->final_values;
        })};
        if (entry) event.key = entry->key;
        if (entry && entry->value) event.values[entry->key] = *entry->value;
        return event;
    }

    void update(const std::string& key, const ui::Update& update) override {
        screen_->thread.call([&] {
            if (TopWindow* window = screen_->windows.find(id_)) window->update(key, update);
        });
    }

    ui::EventPoster poster() override {
        return [id = id_](const std::string& key, const std::string& value) { id->events.post(key, value); };
    }

    void close() override {
        if (!std::exchange(closed_, true)) screen_->thread.call([this] { screen_->windows.close(id_); });
    }

private:
    static void end_busy_cursor() {
        if (GetCursor() == LoadCursorW(nullptr, IDC_APPSTARTING)) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }

    const std::shared_ptr<Screen> screen_;
    const WindowStack::Id id_;
    bool closed_ = false;
};

class NativeToolkit final : public ui::Toolkit {
public:
    void set_options(const ui::Options& options) override { theme_.lock()->apply(options); }

    ui::ButtonColor theme_button_color() override {
        const Theme::Colors colors = theme_.get().colors;
        return {hex_text(colors.button_text), hex_text(colors.button)};
    }

    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override {
        Theme theme = theme_.get();
        theme.apply({.background_color = definition.background_color});
        const auto screen = started_screen();
        return std::make_unique<OpenWindow>(screen, screen->thread.call([&] {
            return screen->windows.open(definition, theme, WindowStack::Manner::ordinary);
        }));
    }

    bool popup(const ui::Popup& popup) override {
        const Theme theme = popup_theme(popup, theme_.get());
        const auto screen = started_screen();
        const WindowStack::Id id = screen->thread.call([&] { return open_popup(*screen, popup, theme); });
        return !popup.non_blocking && OpenWindow(screen, id).read().key == yes_button;
    }

    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override {
        const auto screen = started_screen();
        return screen->thread.call([&] { return choose_folder(screen->windows.front(), prompt, initial_folder); });
    }

private:
    static WindowStack::Id open_popup(Screen& screen, const ui::Popup& popup, const Theme& theme) {
        const auto manner = popup.non_blocking ? WindowStack::Manner::notice : WindowStack::Manner::ordinary;
        const WindowStack::Id id = screen.windows.open(popup_definition(popup, theme), theme, manner);

        // Nobody reads a notice, so it is taken away here. A task does it, since no window can end in its own
        // procedure.
        TopWindow& window = *screen.windows.find(id);
        if (popup.non_blocking) {
            window.on_close([&screen, id] { screen.thread.post([&screen, id] { screen.windows.close(id); }); });
        }
        if (popup.kind == ui::Popup::Kind::auto_close) window.close_after(popup.auto_close_duration);
        return id;
    }

    std::shared_ptr<Screen> started_screen() {
        const auto screen = screen_.lock();
        if (!*screen) *screen = std::make_shared<Screen>();
        return *screen;
    }

    Synchronized<Theme> theme_;
    Synchronized<std::shared_ptr<Screen>> screen_;
};

}  // namespace

std::unique_ptr<ui::Toolkit> make_toolkit() {
    return std::make_unique<NativeToolkit>();
}

}  // namespace kestrova::windows
