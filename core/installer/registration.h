#pragma once

// What an installed copy writes to the registry.

#include "core/foundation/machine.h"
#include "core/foundation/result.h"
#include "core/installer/product.h"

namespace kestrova {

/// Writes the uninstall entry, App Paths, the application entry and the capabilities, and answers with a line for
/// each. Only a failure of the first ends it and counts as failure.
ResultPair register_app_for_uninstallation_and_shell_integration(
    Machine& machine, const std::string& install_path, const std::string& target_exe_path,
    const std::string& app_friendly_name = product::app_name);

/// The folder that the uninstall entry names. Nothing when there is no entry, or it cannot be read.
std::optional<std::string> recorded_install_location(Machine& machine);

/// Removes what the registration of an installed copy wrote, and gives a line for each removal that failed.
std::vector<std::string> unregister_app(Machine& machine);

/// Tells the shell that associations and icons have changed, and prints how that went.
void _notify_shell_of_changes(Machine& machine);

}  // namespace kestrova
