#include "core/installer/main_installer.h"

#include <fmt/format.h>

#include "core/foundation/constants.h"
#include "core/foundation/language.h"
#include "core/foundation/rights.h"
#include "core/installer/installation.h"
#include "core/installer/installer_layouts.h"
#include "core/installer/installer_mode.h"
#include "platform/files.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

ui::Popup in_installer_colors(ui::Popup popup) {
    popup.background_color = INSTALL_BG;
    popup.text_color = INSTALL_TEXT;
    return popup;
}

std::string error_text(const Application& app, std::string_view key, const std::exception& error) {
    return fmt::format(fmt::runtime(t(app, key)), fmt::arg("error", error.what()));
}

/// Shows a window whose only events are its buttons, until one is pressed. Nothing when the user closes it.
std::optional<std::string> ask_by_buttons(Application& app, const ui::WindowDefinition& definition) {
    return app.toolkit.open(definition)->read().key;
}

void offer_elevated_restart(Application& app) {
    if (ask_by_buttons(app, permission_window(app)) != restart_admin_event) return;
    try {
        app.toolkit.popup(
            in_installer_colors({.kind = ui::Popup::Kind::auto_close,
                                 .texts = {t(app, "installer.elevating_title"), t(app, "installer.elevating_body")},
                                 .auto_close_duration = 3s,
                                 .non_blocking = true}));
        request_elevation(app);
        app.machine.system.wait(2s);
    } catch (const std::exception& error) {
        app.toolkit.popup(in_installer_colors({.kind = ui::Popup::Kind::error,
                                               .texts = {t(app, "installer.elevate_failed_title"),
                                                         error_text(app, "installer.elevate_failed_body", error)}}));
    }
}

/// Nothing when the user cancels.
std::optional<std::string> ask_for_language(Application& app) {
    const std::optional<std::string> pressed = ask_by_buttons(app, lang_window(app));
    if (pressed == chinese_event) return "zh-TW";
    if (pressed == english_event) return "en-US";
    return std::nullopt;
}

void browse_for_folder(Application& app, ui::Window& window) {
    const std::optional<std::string> folder =
        app.toolkit.popup_get_folder(t(app, "installer.browse_folder"), app.folders.get().INSTALL_DIR);
    if (folder && !folder->empty()) window.update(install_path_key, {.value = *folder});
}

/// The values of the installation that went through, or nothing when the user gives up.
std::optional<ui::Values> install_until_done(Application& app, ui::Window& window) {
    while (true) {
        const ui::Event event = window.read();
        if (event.closed() || event.key == cancel_install_event) return std::nullopt;
        if (event.key == browse_event) browse_for_folder(app, window);
        if (event.key == install_event && install_application(app, event.values)) return event.values;
    }
}

/// Gives the line that tells how it went.
std::string start_installed_copy(Application& app, const std::string& install_path, const std::string& language) {
    try {
        const std::string target_exe_path = join_path(install_path, product::app_exe_name);
        if (!path_exists(target_exe_path)) {
            return fmt::format(fmt::runtime(t(app, "installer.launch_not_found_log")),
                               fmt::arg("path", target_exe_path));
        }
        app.machine.commands.start(
            {.words = {target_exe_path}, .environment = {{mode_variable, normal_mode}, {language_variable, language}}});
        return t(app, "installer.launch_success_log");
    } catch (const std::exception& error) {
        return error_text(app, "installer.launch_failed_log", error);
    }
}

void delayed_launch(Application& app, const std::string& install_path, const std::string& current_language) {
    app.machine.system.wait(3s);
    app.machine.console.print(start_installed_copy(app, install_path, current_language));
}

void run_install_window(Application& app, const std::string& current_language) {
    const std::unique_ptr<ui::Window> window = app.toolkit.open(install_window(app));
    const std::optional<ui::Values> install_values = install_until_done(app, *window);
    if (!install_values) return;

    app.toolkit.popup(
        in_installer_colors({.kind = ui::Popup::Kind::scrolled,
                             .texts = {t(app, "installer.install_complete"), t(app, "installer.install_success")},
                             .size = ui::Size{80, 15},
                             .keep_on_top = true}));
    if (ui::value_of<bool>(*install_values, launch_after_install_key)) {
        app.launch_thread =
            std::jthread(delayed_launch, std::ref(app), ui::value_of<std::string>(*install_values, install_path_key),
                         current_language);
        app.machine.system.wait(1s);
    }
    window->close();
    app.machine.system.wait(1s);
}

}  // namespace

void main_installer(Application& app) {
    app.toolkit.set_options({.background_color = INSTALL_BG,
                             .element_background_color = INSTALL_BG,
                             .text_element_background_color = INSTALL_BG,
                             .text_color = INSTALL_TEXT});
    if (!is_admin(app.machine)) return offer_elevated_restart(app);

    const std::optional<std::string> current_language = ask_for_language(app);
    if (!current_language) return;
    app.APP_LANG.set(*current_language);

    run_install_window(app, *current_language);
    app.toolkit.set_options({.background_color = INSTALL_BG_THEME,
                             .element_background_color = INSTALL_BG_THEME,
                             .text_element_background_color = INSTALL_BG_THEME,
                             .input_elements_background_color = INSTALL_BG_THEME,
                             .text_color = INSTALL_TEXT});
}

}  // namespace kestrova
