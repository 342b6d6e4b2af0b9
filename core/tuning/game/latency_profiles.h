#pragma once

// Profiles that trade the felt knockback against hit registration, through Nagle's algorithm and delayed
// acknowledgements. They share their values: turning one off removes them, whoever wrote them.

#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"

namespace kestrova {

ResultPair set_kbmax_hitfast_profile(Machine& machine, std::string_view guid, std::string_view app_name, bool enable);
ResultPair set_balanced_kb_fast_hit_profile(Machine& machine, std::string_view guid, std::string_view app_name,
                                            bool enable);

/// Turning these two on also changes ten system-wide settings, which turning them off leaves as they are.
ResultPair set_extreme_delay_profile(Machine& machine, std::string_view guid, std::string_view app_name, bool enable);
ResultPair set_extreme_low_latency_profile(Machine& machine, std::string_view guid, std::string_view app_name,
                                           bool enable);

}  // namespace kestrova
