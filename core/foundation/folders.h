#pragma once

#include "core/foundation/application.h"

namespace kestrova {

/// Nothing when the shell does not give the folder.
std::optional<std::string> get_special_folder_path(Machine& machine, int csidl);

/// The folders as the environment and the shell give them now.
Folders find_folders(Machine& machine, const Program& program);
/// Those of the environment, with the shell's left empty.
Folders find_folders_without_the_shell(Machine& machine, const Program& program);
/// Asks the shell for its folders the first time, and gives all of them.
Folders folders_with_shell(Application& app);

/// Where a file shipped with the program would lie.
std::string _resource_path(const Program& program, const std::vector<std::string>& parts);

/// The icon of the program's windows.
std::string icon_path(const Program& program);

/// Makes a font available to this process alone. A missing file or a refusal is ignored.
void load_private_font(Machine& machine, const std::string& ttf_path);

}  // namespace kestrova
