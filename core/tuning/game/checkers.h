#pragma once

// Whether a tuning is in force, read from the registry. Every error counts as "no".

#include <string_view>

#include "core/foundation/machine.h"
#include "core/tuning/game/executables.h"

namespace kestrova {

/// These two also ask for values that no setter writes, such as "InitialRtt".
bool check_minecraft_kb_delay_optimization(Machine& machine);
bool check_extreme_delay_profile(Machine& machine, std::string_view guid, std::string_view app_name = game_executable);

/// The policy of either Java executable serves in place of the application's own.
bool check_extreme_low_latency_profile(Machine& machine, std::string_view guid,
                                       std::string_view app_name = game_executable);

}  // namespace kestrova
