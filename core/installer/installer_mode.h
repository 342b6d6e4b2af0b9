#pragma once

// One executable is both the installer and the desktop program. This is what tells the two apart.

#include "core/foundation/application.h"

namespace kestrova {

/// With `normal_mode` in this variable the program starts as the desktop program, wherever it lies.
inline constexpr const char* mode_variable = "KESTROVA_OPTIMIZER_MODE";
inline constexpr const char* normal_mode = "NORMAL";

/// Whether this start is to act as the installer. Never throws.
bool is_installer_mode(Application& app);

/// The configuration file beside the packaged executable, or else beside the module.
std::string _install_config_path(const Program& program);

/// Whether the folder holds a configuration file that turns installer mode off. One that cannot be read does not.
bool is_marked_installed(const std::string& folder);

/// Writes that file, so that the executable in the folder starts as the desktop program. Throws when it cannot.
void mark_installed(Machine& machine, const std::string& folder);

}  // namespace kestrova
