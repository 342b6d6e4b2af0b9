#include "core/desktop/main_layout.h"

#include "core/desktop/controls.h"
#include "core/desktop/switch_tabs.h"
#include "core/foundation/constants.h"
#include "core/foundation/folders.h"
#include "core/foundation/language.h"
#include "core/foundation/rights.h"

namespace kestrova::desktop {
namespace {

ui::Button wide_button(const Application& app, std::string_view text_key, std::string_view key,
                       const ui::ButtonColor& colors) {
    return {.text = t(app, text_key), .key = std::string(key), .button_color = colors, .expand_x = true};
}

ui::Row title_row(const Application& app) {
    return {ui::Text{.text = t(app, "app.main_title"),
                     .font = ui::Font{"Helvetica", 20},
                     .justification = ui::Justification::center,
                     .expand_x = true}};
}

ui::Row rights_row(const Application& app) {
    const bool admin = is_admin(app.machine);
    return {ui::Text{
        .text = t(app, "app.permission_status") + ": " + t(app, admin ? "app.admin_privilege" : "app.need_admin"),
        .font = ui::Font{"Helvetica", 10},
        .text_color = admin ? "green" : "red",
        .justification = ui::Justification::center,
        .expand_x = true}};
}

ui::Row adapter_row(const Application& app, const NetworkInterfaces& interfaces, const std::string& selected) {
    std::vector<std::string> interface_names;
    for (const NetworkInterface& adapter : interfaces) {
        interface_names.push_back(adapter.description);
    }
    return {ui::Text{t(app, "app.select_interface") + ":"}, ui::Combo{.key = interface_key,
                                                                      .choices = interface_names,
                                                                      .default_value = selected,
                                                                      .size = ui::Size{48, 1},
                                                                      .font = FONT_UI,
                                                                      .text_color = "white",
                                                                      .background_color = INPUT_BG_COLOR,
                                                                      .expand_x = true,
                                                                      .enable_events = true}};
}

ui::Row profiles_row(const Application& app, const ui::Color& background) {
    ui::Frame frame{.background_color = background, .expand_x = true};
    for (const ProfileControl& control : profile_controls) {
        frame.layout.push_back(
            {wide_button(app, control.profile.name_key, control.profile.key, button_colors(control.colors))});
    }
    return {frame};
}

ui::Row slider_label_row(const Application& app, const InitialValues& initial, const SliderControl& slider) {
    const ui::Color background = initial.background_color();
    return {ui::Text{.text = t(app, slider.label_key), .background_color = background}, ui::Push{background},
            ui::Text{.text = position_text(initial.position(slider.key)),
                     .key = slider.value_text_key,
                     .font = ui::Font{FONT_UI.family, 10},
                     .background_color = background}};
}

ui::Row slider_row(const InitialValues& initial, const SliderControl& slider) {
    return {ui::Slider{.key = slider.key,
                       .minimum = slider_minimum,
                       .maximum = slider_maximum,
                       .default_value = initial.position(slider.key),
                       .expand_x = true,
                       .enable_events = true}};
}

ui::Row all_switches_row(const Application& app) {
    return {wide_button(app, "app.apply_all", "-APPLY_ALL-", button_colors("APPLY_ALL")),
            wide_button(app, "app.reset_all", "-RESET_ALL-", button_colors("RESET_ALL"))};
}

ui::Row preferences_row(const Application& app) {
    return {
        ui::Button{.text = t(app, "app.reset_default"),
                   .key = "-RESET_DEFAULT-",
                   .button_color = ui::ButtonColor{"white", "orange"}},
        ui::ColorChooserButton{.text = t(app, "app.button.change_bg_color"),
                               .target = chosen_color_key,
                               .button_color = ui::ButtonColor{"white", "#555555"}},
        ui::Button{.text = t(app, "app.button.restore_bg_color"),
                   .key = "-RESTORE_BG_COLOR-",
                   .button_color = ui::ButtonColor{"white", "#777777"}},
        ui::Input{.key = chosen_color_key, .visible = false, .enable_events = true},
    };
}

ui::Row actions_row(const Application& app) {
    return {
        wide_button(app, "app.check_status", "-CHECK_STATUS-", button_colors("CHECK_STATUS")),
        wide_button(app, "app.use_settings", "-USE_SETTINGS-", button_colors("USE_SETTINGS")),
        wide_button(app, "app.customize", "-AUTO_TUNE-", button_colors("AUTO_TUNE")),
        wide_button(app, "app.device_manager", "-OPEN_DEVICE_MANAGER-", button_colors("DEVICE_MGR")),
    };
}

ui::Row output_row(const InitialValues& initial) {
    return {ui::Multiline{.key = output_key,
                          .default_text = initial.text(output_key),
                          .size = ui::Size{80, 10},
                          .font = ui::Font{"Courier New", 10},
                          .text_color = "white",
                          .background_color = "#2c3e50",
                          .autoscroll = true,
                          .enable_events = true}};
}

}  // namespace

ui::Options desktop_look(const ui::Color& background) {
    return {
        .theme = "SystemDefault",
        .background_color = background,
        .element_background_color = background,
        .text_element_background_color = background,
        .input_elements_background_color = INPUT_BG_COLOR,
        .text_color = "#FFFFFF",
        .button_color = ui::ButtonColor{INSTALL_BUTTON_TEXT, INSTALL_BUTTON_BG},
        .font = FONT_UI,
        .element_padding = ui::Padding{2, 0},
        .margins = ui::Padding{6, 4},
    };
}

ui::WindowDefinition main_window_definition(const Application& app, const InitialValues& initial,
                                            const NetworkInterfaces& interfaces,
                                            const std::string& selected_interface_name) {
    const ui::Color background = initial.background_color();
    const ui::Row separator{ui::HSeparator{}};
    ui::Layout layout{
        title_row(app),
        separator,
        rights_row(app),
        adapter_row(app, interfaces, selected_interface_name),
        separator,
        {wide_button(app, "app.hotkeys.button", "-OPEN_HOTKEY_WINDOW-", {"white", "#2c3e50"})},
        profiles_row(app, background),
        slider_label_row(app, initial, delay_slider),
        slider_row(initial, delay_slider),
        slider_label_row(app, initial, hitreg_slider),
        slider_row(initial, hitreg_slider),
        separator,
        all_switches_row(app),
        preferences_row(app),
        actions_row(app),
        {ui::Checkbox{.text = t(app, "app.auto_kick"), .key = auto_kick_key, .checked = initial.flag(auto_kick_key)}},
        separator,
        {switch_tabs(app, initial)},
        separator,
        {ui::Text{.text = t(app, "app.current_status") + ":", .font = ui::Font{"Helvetica", 12}}},
        output_row(initial),
    };
    return {.title = t(app, "app.title"),
            .layout = std::move(layout),
            .background_color = background,
            .icon = icon_path(app.program()),
            .resizable = true,
            .values_on_close = true};
}

}  // namespace kestrova::desktop
