#include "core/desktop/hotkey_editor.h"

#include <algorithm>
#include <thread>

#include "core/desktop/choices.h"
#include "core/desktop/dialog_layouts.h"
#include "core/desktop/hotkey_setting.h"
#include "core/desktop/hotkeys.h"
#include "core/desktop/popups.h"
#include "core/plans/profiles.h"
#include "platform/strings.h"

namespace kestrova {
namespace desktop {
namespace {

constexpr const char* captured_event = "-KEY_CAPTURED-";
constexpr const char* capture_failed_event = "-KEY_CAPTURE_FAILED-";

constexpr Choice<std::string_view> hotkey_actions[] = {
    {"app.hotkeys.action_profile_recommended", fixed_profiles[0].hotkey_action},
    {"app.hotkeys.action_profile_low_latency", fixed_profiles[1].hotkey_action},
    {"app.hotkeys.action_profile_stability", fixed_profiles[2].hotkey_action},
    {"app.hotkeys.action_profile_kb_delay", fixed_profiles[3].hotkey_action},
};

constexpr const char* binding_arrow = " -> ";

std::string action_name(const Application& app, const std::string& action_id) {
    const auto* action = std::ranges::find(hotkey_actions, action_id, &Choice<std::string_view>::value);
    return action == std::end(hotkey_actions) ? action_id : t(app, action->text_key);
}

std::vector<std::string> get_bindings_list(const Application& app) {
    std::vector<std::string> lines;
    for (const auto& [action_id, key_combo] : app.HOTKEY_CONFIG.get()) {
        lines.push_back("'" + key_combo + "'" + binding_arrow + action_name(app, action_id));
    }
    return lines;
}

/// An action that is bound already keeps its place.
void set_binding(HotkeyConfig& config, std::string_view action_id, const std::string& key_combo) {
    const auto bound = std::ranges::find(config, action_id, &HotkeyConfig::value_type::first);
    if (bound == config.end()) {
        config.emplace_back(action_id, key_combo);
    } else {
        bound->second = key_combo;
    }
}

void capture_key_in_thread(std::stop_token stop, Keyboard* keyboard, const ui::EventPoster& window) {
    try {
        if (const auto key_combo = keyboard->read_hotkey(std::move(stop))) window(captured_event, *key_combo);
    } catch (const std::exception& error) {
        window(capture_failed_event, error.what());
    }
}

/// The open editor. Its end closes the window, and ends a capture that still waits.
class HotkeyEditor {
public:
    HotkeyEditor(Application& app, const ui::WindowDefinition& definition)
        : app_(app), window_(app.toolkit.open(definition)) {}

    void run() {
        while (true) {
            const ui::Event event = window_->read();
            if (event.closed() || event.key == "-SAVE_HOTKEYS-") return;
            if (event.key == capture_button_key) start_capture();
            if (event.key == captured_event) on_captured(ui::value_of<std::string>(event.values, captured_event));
            if (event.key == capture_failed_event)
                on_capture_failed(ui::value_of<std::string>(event.values, capture_failed_event));
            if (event.key == "-ADD_HOTKEY-") add(ui::value_of<std::string>(event.values, action_key));
            if (event.key == "-REMOVE_HOTKEY-")
                remove(ui::value_of<std::vector<std::string>>(event.values, bindings_key));
        }
    }

private:
    void start_capture() {
        window_->update(capture_button_key, {.value = std::string("請按下按鍵..."),
                                             .disabled = true,
                                             .button_color = ui::ButtonColor{"black", "yellow"}});
        capture_ = std::jthread(capture_key_in_thread, app_.keyboard, window_->poster());
    }

    void on_captured(const std::string& key_combo) {
        app_.machine.console.print("捕獲到按鍵: " + key_combo);
        captured_key_combo_ = key_combo;
        show_capture_outcome(key_combo);
    }

    void on_capture_failed(const std::string& error) {
        app_.machine.console.print("按鍵捕獲失敗: " + error);
        captured_key_combo_.clear();
        show_capture_outcome("捕獲失敗!");
    }

    void show_capture_outcome(const std::string& outcome) {
        window_->update(captured_text_key, {.value = outcome});
        window_->update(capture_button_key, {.value = std::string(capture_button_text),
                                             .disabled = false,
                                             .button_color = app_.toolkit.theme_button_color()});
    }

    void add(const std::string& chosen_name) {
        const auto action_id = chosen(app_, hotkey_actions, chosen_name);
        if (!action_id || captured_key_combo_.empty()) return;
        set_binding(*app_.HOTKEY_CONFIG.lock(), *action_id, lower(captured_key_combo_));
        show_bindings();
        captured_key_combo_.clear();
        window_->update(captured_text_key, {.value = std::string()});
    }

    void remove(const std::vector<std::string>& selected_lines) {
        if (selected_lines.empty()) return;
        const auto action_id = chosen(app_, hotkey_actions, split(selected_lines.front(), binding_arrow).back());
        if (!action_id) return;
        std::erase_if(*app_.HOTKEY_CONFIG.lock(), [&](const auto& binding) { return binding.first == *action_id; });
        show_bindings();
    }

    void show_bindings() { window_->update(bindings_key, {.value = get_bindings_list(app_)}); }

    Application& app_;
    std::string captured_key_combo_;
    // Before the window, which thus closes first: the capture then has nothing left to post to while it is joined.
    std::jthread capture_;
    std::unique_ptr<ui::Window> window_;
};

void edit_hotkeys(Application& app, const ui::Color& input_bg_color, const ui::Color& frame_bg_color) {
    HotkeyEditor(app, hotkey_editor_definition(app, get_bindings_list(app), choice_texts(app, hotkey_actions),
                                               input_bg_color, frame_bg_color))
        .run();
}

}  // namespace
}  // namespace desktop

void open_hotkey_window(Application& app, const ui::Color& input_bg_color, const ui::Color& frame_bg_color,
                        const ui::EventPoster& main_window) {
    if (!app.KEYBOARD_AVAILABLE.get()) {
        desktop::popup_error(app, {t(app, "app.hotkeys.error_title"), t(app, "app.hotkeys.error_no_keyboard_lib")});
        return;
    }
    // Bindings that rest on no read of the file are read again; while they cannot be, none is saved over the stored
    // ones.
    if (!app.hotkeys_load.lock()->holds_the_file()) load_hotkey_config(app);
    desktop::edit_hotkeys(app, input_bg_color, frame_bg_color);
    update_user_settings_over(app, app.hotkeys_load.get(), [&](Json& settings) { put_hotkey_config(app, settings); });
    update_hotkey_listener(app, main_window);
}

}  // namespace kestrova
