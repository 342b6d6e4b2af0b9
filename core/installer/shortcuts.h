#pragma once

#include "core/foundation/machine.h"
#include "core/foundation/result.h"

namespace kestrova {

/// Writes a ".lnk" file into a folder that exists. An empty `app_user_model_id` sets none.
ResultPair create_shortcut(Machine& machine, const std::string& target_path, const std::string& shortcut_path,
                           const std::string& description, const std::string& app_user_model_id = {});

}  // namespace kestrova
