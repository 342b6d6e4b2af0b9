#include "core/desktop/tuning_actions.h"

#include <fmt/format.h>

#include "core/desktop/element_values.h"
#include "core/desktop/popups.h"
#include "core/desktop/switch_plans.h"
#include "core/foundation/language.h"
#include "core/plans/sliders.h"
#include "platform/strings.h"

namespace kestrova::desktop {
namespace {

void preset_slider(WindowState& state, const SliderControl& slider, int preset) {
    const double position = preset;
    state.window->update(slider.key, {.value = position});
    state.window->update(slider.value_text_key, {.value = position_text(position)});
    state.values[slider.key] = position;
    state.current_settings[slider.key] = preset;
}

void save_all_settings(WindowState& state) {
    save_window_settings(state, with_window_values(state.current_settings, state.values));
}

}  // namespace

void _handle_static_profile(WindowState& state, const ProfileControl& control) {
    Application& app = state.app;
    const std::string profile_name = t(app, control.profile.name_key);
    const auto naming_profile = [&](std::string_view text_key) {
        return fmt::format(fmt::runtime(t(app, text_key)), fmt::arg("profile_name", profile_name));
    };
    if (!popup_yes_no(app, {profile_name, t(app, control.confirm_msg_key)})) return;
    popup_notice(app, {t(app, "status.optimizing"), t(app, "status.optimizing_msg")});

    const auto errors = _apply_settings(app.machine, control.profile.build(state.selected_guid.value()));
    if (errors.empty()) {
        popup_scrolled(app, {t(app, "status.profile_applied"), naming_profile("status.profile_applied_success")},
                       {80, 15});
        preset_slider(state, delay_slider, control.delay);
        preset_slider(state, hitreg_slider, control.hitreg);
        save_active_profile(state, control.profile.key);
    } else {
        popup_scrolled(app, {naming_profile("status.profile_applied_errors"), join(errors, "\n")}, {80, 12});
        save_active_profile(state, "");
    }
    refresh_and_show_status(state);
}

void apply_sliders(WindowState& state) {
    Application& app = state.app;
    const auto delay_val = ui::value_of<double>(state.values, delay_slider.key);
    const auto hitreg_val = ui::value_of<double>(state.values, hitreg_slider.key);
    popup_notice(app, {t(app, "status.slider_applying")});

    const auto errors = apply_slider_settings(app.machine, state.selected_guid.value(), delay_val, hitreg_val);
    if (errors.empty()) {
        popup(app, {t(app, "status.slider_applied_success")}, t(app, "status.slider_applied"));
    } else {
        popup_scrolled(app, {t(app, "status.slider_applied_errors"), join(errors, "\n")}, {80, 12});
    }
    state.current_settings[delay_slider.key] = delay_val;
    state.current_settings[hitreg_slider.key] = hitreg_val;
    save_active_profile(state, "custom");

    const ResultPair refresh = refresh_adapter(state);
    popup_scrolled(app, {"Use Settings", refresh.msg}, {90, 20});
    if (refresh.success) show_status(state);
}

void apply_all(WindowState& state) {
    Application& app = state.app;
    const std::optional<SwitchNumbers> numbers = read_switch_numbers(state.values);
    if (!numbers) {
        popup_error(app, {t(app, "error.invalid_number"), t(app, "error.invalid_number_msg")});
        return;
    }
    state.current_settings["active_profile"] = "";
    save_all_settings(state);

    const std::string& guid = state.selected_guid.value();
    const std::string alias = get_interface_alias_by_guid(app.machine, guid, state.selected_interface_name);
    const auto errors = _apply_settings(app.machine, apply_all_plan(guid, alias, state.values, *numbers));
    if (errors.empty()) {
        popup_scrolled(app, {t(app, "status.apply_complete"), t(app, "status.apply_success")});
    } else {
        popup_scrolled(app, {"Error", "The following errors occurred while applying settings:\n" + join(errors, "\n")});
    }
    show_status(state);
}

void reset_all(WindowState& state) {
    Application& app = state.app;
    if (!popup_yes_no(app, {t(app, "confirm.reset"), t(app, "confirm.reset_msg")})) return;

    const auto errors = _apply_settings(app.machine, reset_all_plan(state.selected_guid.value()));
    save_active_profile(state, "");
    if (errors.empty()) {
        popup_scrolled(app, {t(app, "status.reset_complete"), t(app, "status.reset_success")});
    } else {
        popup_scrolled(app, {"錯誤", "還原過程中發生以下錯誤：\n" + join(errors, "\n")});
    }
    show_status(state);
}

}  // namespace kestrova::desktop
