#include "core/desktop/window_state.h"

#include "core/desktop/element_values.h"
#include "core/plans/refresh.h"
#include "core/plans/status_report.h"

namespace kestrova::desktop {
namespace {

constexpr std::int64_t kick_seconds = 1;

std::string selected_status(WindowState& state) {
    return update_status(state.app, state.selected_interface_name, state.selected_guid.value());
}

}  // namespace

void select_interface(WindowState& state, std::string name) {
    state.selected_guid = guid_of(state.interfaces, name);
    state.selected_interface_name = std::move(name);
}

void show_output(WindowState& state, std::string text) {
    state.window->update(output_key, {.value = std::move(text)});
}

void make_hot_swap_target(WindowState& state) {
    state.app.hot_swap_target.set({state.selected_guid, state.selected_interface_name});
}

void show_status(WindowState& state) {
    show_output(state, selected_status(state));
}

ResultPair refresh_adapter(WindowState& state) {
    return use_settings_now(state.app.machine, state.selected_guid.value(), state.selected_interface_name,
                            ui::value_of<bool>(state.values, auto_kick_key), kick_seconds);
}

void refresh_and_show_status(WindowState& state) {
    const ResultPair refresh = refresh_adapter(state);
    show_output(state, selected_status(state) + "\n\n[Use Settings]\n" + refresh.msg);
}

bool save_window_settings(WindowState& state, const Json& settings) {
    return replace_user_settings(state.app, state.view, settings);
}

void save_active_profile(WindowState& state, std::string_view profile) {
    state.current_settings["active_profile"] = profile;
    // The window chose the adapter by itself, so it is no change of the player's; but it is the one that was tuned.
    if (!state.view.load.holds_the_file() && state.selected_guid) {
        state.current_settings[interface_key] = state.selected_interface_name;
        state.current_settings[interface_guid_key] = *state.selected_guid;
        state.view.own_keys.insert({interface_key, interface_guid_key});
    }
    save_window_settings(state, state.current_settings);
}

}  // namespace kestrova::desktop
