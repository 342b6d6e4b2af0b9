#pragma once

#include "core/foundation/operations.h"

namespace kestrova {

inline constexpr double default_timer_resolution_ms = 0.5;

/// Asks for a finer system timer and raises the priorities of this process and the calling thread, or undoes both.
/// While the timer is raised, enabling again changes nothing, not even the resolution.
ResultPair set_timer_resolution(Machine& machine, bool enable, Number resolution_ms = default_timer_resolution_ms);

template <>
inline constexpr std::tuple default_arguments<set_timer_resolution>{default_timer_resolution_ms};

}  // namespace kestrova
