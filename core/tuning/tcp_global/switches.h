#pragma once

// The global TCP settings that are on or off. Each setter runs `netsh` once.

#include "core/foundation/operations.h"

namespace kestrova {

ResultPair set_timestamps(Machine& machine, bool enable);
/// The only one whose flag switches its feature off.
ResultPair set_auto_tuning(Machine& machine, bool disable);
ResultPair set_ecn(Machine& machine, bool enable);
ResultPair set_tcp_chimney(Machine& machine, bool enable);
ResultPair set_scaling_heuristics(Machine& machine, bool enable);
ResultPair set_rss(Machine& machine, bool enable);
ResultPair set_rsc(Machine& machine, bool enable);
ResultPair set_tcp_fast_open(Machine& machine, bool enable);
ResultPair set_non_sack_rtt_resiliency(Machine& machine, bool enable);

}  // namespace kestrova
