#pragma once

#include "core/foundation/application.h"

namespace kestrova {

/// Nothing when Windows cannot be asked.
std::optional<bool> query_admin(Machine& machine);

/// False also when Windows cannot be asked.
bool is_admin(Machine& machine);

/// Asks the shell to start this program again as administrator. Throws when the request cannot be made.
void request_elevation(Application& app);

/// Without administrator rights, requests an elevated copy and throws ExitRequest. Returns when the rights are there,
/// or after a pop-up that says why the request could not be made.
void run_as_admin(Application& app);

}  // namespace kestrova
