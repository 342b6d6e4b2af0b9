#include "core/installer/installer_layouts.h"

#include "core/foundation/constants.h"
#include "core/foundation/folders.h"
#include "core/foundation/language.h"
#include "core/installer/installation.h"

namespace kestrova {
namespace {

ui::Font helvetica(int points) {
    return {"Helvetica", points};
}

ui::Text centered_text(std::string text, int points) {
    return {.text = std::move(text),
            .font = helvetica(points),
            .justification = ui::Justification::center,
            .expand_x = true};
}

ui::Button colored_button(std::string text, const char* event, const char* background,
                          std::optional<ui::Size> size = std::nullopt) {
    return {.text = std::move(text),
            .key = event,
            .size = size,
            .button_color = ui::ButtonColor{INSTALL_BUTTON_TEXT, background}};
}

ui::Button full_width(ui::Button button) {
    button.expand_x = true;
    return button;
}

ui::Checkbox ticked_option(std::string text, const char* key) {
    return {.text = std::move(text), .key = key, .checked = true};
}

}  // namespace

ui::WindowDefinition permission_window(const Application& app) {
    const ui::Size size{20, 1};
    const ui::Layout layout{
        {centered_text(t(app, "installer.need_admin_title"), 16)},
        {ui::HSeparator{}},
        {centered_text(t(app, "installer.need_admin_line1"), 11)},
        {centered_text(t(app, "installer.need_admin_line2"), 11)},
        {ui::HSeparator{}},
        {full_width(colored_button(t(app, "installer.restart_admin"), restart_admin_event, INSTALL_ACCENT, size))},
        {full_width(
            colored_button(t(app, "installer.cancel_install"), cancel_permission_event, INSTALL_CANCEL_BG, size))},
    };
    return {.title = t(app, "installer.need_admin_title"),
            .layout = layout,
            .background_color = INSTALL_BG,
            .icon = icon_path(app.program()),
            .modal = true,
            .keep_on_top = true};
}

ui::WindowDefinition lang_window(const Application& app) {
    const ui::Size size{15, 1};
    const ui::Layout layout{
        {ui::Text{.text = t(app, "installer.choose_lang_prompt"), .font = helvetica(12)}},
        {colored_button(t(app, "installer.btn_chinese"), chinese_event, INSTALL_BUTTON_BG, size)},
        {colored_button(t(app, "installer.btn_english"), english_event, INSTALL_BUTTON_BG, size)},
        {colored_button(t(app, "installer.cancel"), cancel_install_event, INSTALL_CANCEL_BG, size)},
    };
    return {.title = t(app, "installer.choose_lang_title"),
            .layout = layout,
            .background_color = INSTALL_BG,
            .icon = icon_path(app.program()),
            .modal = true};
}

ui::WindowDefinition install_window(const Application& app) {
    const ui::Size size{15, 1};
    const ui::Input path_field{.key = install_path_key,
                               .default_text = app.folders.get().INSTALL_DIR,
                               .size = ui::Size{50, 1},
                               .text_color = "white",
                               .background_color = "#4E5D6C",
                               .expand_x = true};
    const ui::Layout layout{
        {centered_text(t(app, "installer.title"), 20)},
        {ui::HSeparator{}},
        {centered_text(t(app, "installer.welcome"), 12)},
        {ui::HSeparator{}},
        {ui::Text{.text = t(app, "installer.install_path")}, path_field,
         colored_button(t(app, "installer.browse"), browse_event, INSTALL_BUTTON_BG)},
        {ui::HSeparator{}},
        {ticked_option(t(app, "installer.create_desktop_shortcut"), desktop_shortcut_key)},
        {ticked_option(t(app, "installer.create_start_menu"), start_menu_key)},
        {ticked_option(t(app, "installer.launch_after_install"), launch_after_install_key)},
        {ui::HSeparator{}},
        {full_width(colored_button(t(app, "installer.install"), install_event, INSTALL_ACCENT, size)),
         full_width(colored_button(t(app, "installer.cancel"), cancel_install_event, INSTALL_CANCEL_BG, size))},
    };
    return {.title = t(app, "installer.title"),
            .layout = layout,
            .background_color = INSTALL_BG_THEME,
            .icon = icon_path(app.program()),
            .modal = true};
}

}  // namespace kestrova
