#pragma once

#include <string>
#include <vector>

#include "core/foundation/machine.h"

namespace kestrova {

inline const std::vector<std::string> config_extensions{".txt", ".json"};

/// Deletes the files below the folder that have none of the extensions, and the subfolders left empty. It follows no
/// link to a folder, and what cannot be listed or deleted stays without an error.
bool _clean_install_dir_preserving_configs(Machine& machine, const std::string& install_path,
                                           const std::vector<std::string>& preserve_exts = config_extensions);

/// Removes a file, a link or an empty folder. A missing one is no error; a failure throws.
void remove_entry(Machine& machine, const std::string& path);

/// Removes a folder with everything in it; of a link, only the link. A missing folder is no error. The first failure
/// throws.
void remove_folder(Machine& machine, const std::string& folder);

}  // namespace kestrova
