// The installer and the uninstaller.

#include "core/installer/cleaning.h"
#include "core/installer/installation.h"
#include "core/installer/installer_mode.h"
#include "core/installer/main_installer.h"
#include "core/installer/registration.h"
#include "core/installer/shortcuts.h"
#include "core/installer/uninstallation.h"
#include "core/python/host.h"

namespace kestrova::python {
namespace {

/// The install window's values. One that is missing, or a folder that is no text, is left for the installation to
/// report.
const Rule<ui::Values> install_values{[](py::handle given, const char*) {
    ui::Values values;
    if (!py::hasattr(given, "keys")) return values;
    if (given.contains(install_path_key) && py::isinstance<py::str>(given[install_path_key])) {
        values[install_path_key] = text_of(given[install_path_key]);
    }
    for (const char* key : {desktop_shortcut_key, start_menu_key}) {
        if (given.contains(key)) values[key] = is_true(given[key]);
    }
    return values;
}};

ResultPair create_shortcut_with_optional_id(Machine& machine, const std::string& target, const std::string& shortcut,
                                            const std::string& description, const std::optional<std::string>& id) {
    return create_shortcut(machine, target, shortcut, description, id.value_or(""));
}

}  // namespace

void bind_installer(Table& table) {
    table.add("is_installer_mode", is_installer_mode);
    table.add("_install_config_path", [](Application& app) { return _install_config_path(app.program()); });
    table.add("create_shortcut", create_shortcut_with_optional_id, text("target_path"), text("shortcut_path"),
              text("description"), text_or_none("app_user_model_id", py::none()));
    table.add("register_app_for_uninstallation_and_shell_integration",
              register_app_for_uninstallation_and_shell_integration, text("install_path"), text("target_exe_path"),
              text("app_friendly_name", product::app_name));
    table.add("_notify_shell_of_changes", _notify_shell_of_changes);
    table.add("install_application", install_application, install_values("values"));
    table.add("_try_kill_existing_app", _try_kill_existing_app, text("process_base_name", product::process_base_name));
    table.add("_clean_install_dir_preserving_configs", _clean_install_dir_preserving_configs, text("install_path"),
              texts("preserve_exts", config_extensions));
    table.add("main_installer", main_installer);
    table.add("uninstall_application", uninstall_application);
}

}  // namespace kestrova::python
