#pragma once

// The multimedia scheduler's system profile and its games task. Several setters write the same values, each with its
// own idea of "off", so the last one decides.

#include <cstdint>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"

namespace kestrova {

/// The "NetworkThrottlingIndex" that sets no limit.
inline constexpr std::uint32_t no_network_throttling = 0xFFFFFFFF;

/// `enable` applies the tuning, which lifts the throttling.
ResultPair set_network_throttling(Machine& machine, bool enable);
ResultPair set_system_responsiveness(Machine& machine, bool enable);

ResultPair set_game_priority(Machine& machine, bool enable);
ResultPair set_kb_delay_multimedia_profile(Machine& machine, bool enable);
ResultPair set_minecraft_kb_delay_optimization(Machine& machine, bool enable);

}  // namespace kestrova
