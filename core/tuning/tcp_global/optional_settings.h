#pragma once

// Global TCP settings that a Windows build may lack. These setters never fail: their text tells a change from a skip.

#include "core/foundation/operations.h"

namespace kestrova {

/// Clamped to 1..8.
ResultPair set_max_syn_retransmissions(Machine& machine, const LooseInteger& count);

/// "ctcp", "cubic", "newreno", or "none" with its alias "default"; case and surrounding white space do not count.
ResultPair set_congestion_provider(Machine& machine, std::string_view provider);

inline constexpr std::string_view default_pacing_profile = "off";

/// "off", "default", "compat", "lowdelay" or "internet" in any case; anything else is "off".
ResultPair set_pacing_profile(Machine& machine, std::string_view mode);

}  // namespace kestrova
