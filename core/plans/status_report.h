#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/foundation/application.h"

namespace kestrova {

/// The active profile and the main TCP settings of the interface and the machine, as a text for the player. An error
/// is reported in that text's place, never thrown. The report depends on the GUID alone, not on the name.
std::string update_status(Application& app, std::string_view interface_name, const std::string& guid);

/// The text that takes the report's place when it cannot be made.
std::string status_read_failure(Application& app, const std::exception& error);

}  // namespace kestrova
