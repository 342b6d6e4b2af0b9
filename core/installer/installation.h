#pragma once

#include "core/foundation/application.h"
#include "core/installer/product.h"

namespace kestrova {

/// The install window's values: the folder as a text, the others as flags.
inline constexpr const char* install_path_key = "-INSTALL_PATH-";
inline constexpr const char* desktop_shortcut_key = "-CREATE_DESKTOP_SHORTCUT-";
inline constexpr const char* start_menu_key = "-CREATE_START_MENU-";
inline constexpr const char* launch_after_install_key = "-LAUNCH_AFTER_INSTALL-";

/// Installs the running executable. False after a pop-up has said what went wrong, a missing value included. Without
/// administrator rights it requests an elevated copy and throws ExitRequest.
bool install_application(Application& app, const ui::Values& values);

/// Ends every other process of that name, as far as it can. Reports nothing.
void _try_kill_existing_app(Machine& machine, const std::string& process_base_name = product::process_base_name);

}  // namespace kestrova
