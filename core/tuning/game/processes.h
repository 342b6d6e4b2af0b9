#pragma once

// Scheduling of the game's processes. Only those that run at this moment are affected.

#include <optional>
#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"
#include "core/tuning/game/executables.h"

namespace kestrova {

inline constexpr std::string_view default_process_priority = "high";

/// "javaw" covers "java" too, and an unknown priority counts as "high". Always succeeds; the text tells what happened.
ResultPair boost_process_priority_if_running(Machine& machine, std::string_view process_name = game_executable,
                                             std::string_view priority = default_process_priority);

/// "high_perf_core" selects the upper half of the logical processors; anything else, or nothing, selects them all.
ResultPair set_process_affinity(Machine& machine, std::string_view process_name,
                                std::optional<std::string_view> affinity_type);

}  // namespace kestrova
