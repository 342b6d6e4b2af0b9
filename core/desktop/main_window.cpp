#include "core/desktop/main_window.h"

#include "core/desktop/hotkey_setting.h"
#include "core/desktop/hotkeys.h"
#include "core/desktop/main_events.h"
#include "core/desktop/main_layout.h"
#include "core/foundation/language.h"
#include "core/foundation/rights.h"
#include "core/installer/installer_mode.h"
#include "core/installer/main_installer.h"

namespace kestrova {
namespace desktop {
namespace {

/// A saved name holds even when that adapter is gone, so that no other is tuned in its place.
std::string preselected_interface(const InitialValues& initial, const NetworkInterfaces& interfaces) {
    const std::string saved = initial.text(interface_key);
    return saved.empty() && !interfaces.empty() ? interfaces.front().description : saved;
}

WindowState open_main_window(Application& app, const NetworkInterfaces& interfaces, const ui::Values& last_values) {
    WindowState state{.app = app, .interfaces = interfaces, .current_settings = _get_default_settings()};
    state.view.load = load_settings(app);
    state.current_settings.update(state.view.load.settings);
    const bool holds_the_file = state.view.load.holds_the_file();
    const InitialValues initial(last_values, state.current_settings);
    state.MAIN_BG_COLOR = initial.background_color();
    select_interface(state, preselected_interface(initial, interfaces));
    // What the player changes is told from what the window shows, the adapter that it chose by itself included.
    if (!holds_the_file) state.current_settings[interface_key] = state.selected_interface_name;
    state.view.shown = state.current_settings;

    app.toolkit.set_options(desktop_look(state.MAIN_BG_COLOR));
    state.window = app.toolkit.open(main_window_definition(app, initial, interfaces, state.selected_interface_name));
    update_hotkey_listener(app, state.window->poster());

    if (state.selected_guid) {
        if (initial.text(output_key).empty()) show_status(state);
        make_hot_swap_target(state);
        app.machine.console.print("[程式啟動] 熱切換功能已預設為對 [" + state.selected_interface_name + "] 生效。");
    }
    return state;
}

/// A window is never restyled: for another colour or fresh settings it is closed, saved and built anew.
void run_main_windows(Application& app, const NetworkInterfaces& interfaces) {
    ui::Values last_values;
    while (true) {
        WindowState state = open_main_window(app, interfaces, last_values);
        run_event_loop(state);
        state.window->close();
        save_window_settings(state, with_window_values(state.current_settings, state.values));
        if (!state.rebuild) return;
        last_values = std::move(state.values);
        // Settings that do not hold the file are not carried over what the next window reads there.
        if (!state.view.load.holds_the_file()) {
            const Json default_settings = _get_default_settings();
            std::erase_if(last_values, [&](const auto& entry) { return default_settings.contains(entry.first); });
        }
    }
}

}  // namespace
}  // namespace desktop

void main(Application& app) {  // NOLINT(bugprone-exception-escape)
    if (is_installer_mode(app)) {
        main_installer(app);
        return;
    }
    if (!is_admin(app.machine)) {
        run_as_admin(app);
        throw ExitRequest{0};
    }
    init_app_lang(app);
    _ensure_settings_dir(app);
    // Entered without the start block, the editor would otherwise save an empty set over the stored hotkeys.
    if (app.HOTKEY_CONFIG.get().empty()) load_hotkey_config(app);
    desktop::run_main_windows(app, find_network_interfaces(app.machine, app.toolkit));
}

}  // namespace kestrova
