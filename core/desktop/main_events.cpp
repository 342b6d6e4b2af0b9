#include "core/desktop/main_events.h"

#include <algorithm>

#include "core/desktop/controls.h"
#include "core/desktop/element_values.h"
#include "core/desktop/hotkey_editor.h"
#include "core/desktop/hotkey_setting.h"
#include "core/desktop/hotkeys.h"
#include "core/desktop/plan_dialog.h"
#include "core/desktop/popups.h"
#include "core/desktop/switch_tabs.h"
#include "core/desktop/tuning_actions.h"
#include "core/foundation/language.h"
#include "core/plans/status_report.h"
#include "platform/files.h"

namespace kestrova::desktop {
namespace {

void on_hotkey_applied(WindowState& state) {
    state.app.machine.console.print("[GUI] 收到快捷鍵套用完成通知，正在更新狀態顯示...");
    const HotSwapTarget target = state.app.hot_swap_target.get();
    if (!target.has_adapter()) return;
    show_output(state, update_status(state.app, target.CURRENT_INTERFACE_NAME, *target.CURRENT_SELECTED_GUID));
}

void rebuild_in_color(WindowState& state, const ui::Color& color) {
    state.current_settings[background_color_key] = color;
    save_window_settings(state, state.current_settings);
    state.rebuild = true;
}

void on_color_chosen(WindowState& state) {
    const auto new_color = ui::value_of<std::string>(state.values, chosen_color_key);
    if (is_hex_color(new_color) && new_color != state.MAIN_BG_COLOR) rebuild_in_color(state, new_color);
}

void on_restore_color(WindowState& state) {
    rebuild_in_color(state, _get_default_settings().at(background_color_key).get<ui::Color>());
}

void on_open_hotkey_window(WindowState& state) {
    open_hotkey_window(state.app, INPUT_BG_COLOR, state.MAIN_BG_COLOR, state.window->poster());
    change_settings_over(state.app.hotkeys_load.get(), state.current_settings,
                         [&](Json& settings) { put_hotkey_config(state.app, settings); });
}

void on_qos_switch(WindowState& state) {
    for (const char* key : qos_input_keys) {
        state.window->update(key, {.disabled = !ui::value_of<bool>(state.values, qos_switch_key)});
    }
}

void on_interface_chosen(WindowState& state) {
    if (!state.selected_guid) return;
    make_hot_swap_target(state);
    state.app.machine.console.print("[網卡已選擇] 熱切換功能將對 [" + state.selected_interface_name + "] 生效。");
    state.current_settings[interface_key] = state.selected_interface_name;
    state.current_settings[interface_guid_key] = *state.selected_guid;
    save_window_settings(state, state.current_settings);
    show_status(state);
}

void on_reset_default(WindowState& state) {
    Application& app = state.app;
    if (!popup_yes_no(app, {t(app, "confirm.reset_default"), t(app, "confirm.reset_default_msg")})) return;
    if (!delete_user_settings(app)) {
        popup(app, {t(app, "status.reset_default_failed"), t(app, "status.reset_default_failed_msg")});
        return;
    }
    popup(app, {t(app, "status.reset_default_success")});
    state.values.clear();
    state.current_settings = _get_default_settings();
    state.rebuild = true;
}

template <const SliderControl& Slider>
void on_slider_moved(WindowState& state) {
    state.window->update(Slider.value_text_key,
                         {.value = position_text(ui::value_of<double>(state.values, Slider.key))});
}

template <std::size_t Index>
void on_profile(WindowState& state) {
    _handle_static_profile(state, std::get<Index>(profile_controls));
}

void on_open_device_manager(WindowState& state) {
    try {
        state.app.machine.commands.start({.words = {"devmgmt.msc"}, .kind = Launch::Kind::shell});
    } catch (const std::exception& error) {
        popup_scrolled(state.app, {"Error", std::string("Could not open Device Manager:\n") + error.what()});
    }
}

enum class Needs { nothing, adapter };

struct EventHandler {
    std::string_view event;
    void (*handle)(WindowState&);
    Needs needs = Needs::nothing;
};

constexpr EventHandler event_handlers[] = {
    {hotkey_applied_event, on_hotkey_applied},
    {chosen_color_key, on_color_chosen},
    {"-RESTORE_BG_COLOR-", on_restore_color},
    {"-OPEN_HOTKEY_WINDOW-", on_open_hotkey_window},
    {profile_controls[0].profile.key, on_profile<0>, Needs::adapter},
    {profile_controls[1].profile.key, on_profile<1>, Needs::adapter},
    {profile_controls[2].profile.key, on_profile<2>, Needs::adapter},
    {profile_controls[3].profile.key, on_profile<3>, Needs::adapter},
    {qos_switch_key, on_qos_switch},
    {interface_key, on_interface_chosen},
    {"-AUTO_TUNE-", run_plan_dialog, Needs::adapter},
    {"-APPLY_ALL-", apply_all, Needs::adapter},
    {"-RESET_ALL-", reset_all, Needs::adapter},
    {"-RESET_DEFAULT-", on_reset_default},
    {"-CHECK_STATUS-", show_status, Needs::adapter},
    {delay_slider.key, on_slider_moved<delay_slider>},
    {hitreg_slider.key, on_slider_moved<hitreg_slider>},
    {"-USE_SETTINGS-", apply_sliders, Needs::adapter},
    {"-OPEN_DEVICE_MANAGER-", on_open_device_manager},
};

void handle_event(WindowState& state, std::string_view event) {
    const auto* handler = std::ranges::find(event_handlers, event, &EventHandler::event);
    if (handler == std::end(event_handlers)) return;
    select_interface(state, ui::value_of<std::string>(state.values, interface_key));
    if (handler->needs == Needs::adapter && !state.selected_guid) {
        popup_scrolled(state.app, {t(state.app, "error.select_interface"), t(state.app, "error.select_interface_msg")});
        return;
    }
    handler->handle(state);
}

}  // namespace

void run_event_loop(WindowState& state) {
    while (!state.rebuild) {
        ui::Event event = state.window->read();
        // A closed window may know only some of its values; the others stay as they were last seen.
        for (auto& [key, value] : event.values) {
            state.values[key] = std::move(value);
        }
        if (event.closed()) return;
        handle_event(state, *event.key);
    }
}

}  // namespace kestrova::desktop
