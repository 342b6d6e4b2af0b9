#pragma once

#include "core/foundation/machine.h"
#include "core/foundation/settings.h"

namespace kestrova {

/// The TCP global settings that `netsh` lists, in English or Traditional Chinese, as an object in the listing's order.
/// It holds only what was listed: the flags "rss", "rsc", "chimney", "ecn", "timestamps", "heuristics", "fast_open" and
/// "nonsack", the integer "max_syn", the texts "congestion_provider" and "auto_tuning_level", and "auto_tuning", which
/// is true when that level is "disabled". Empty when `netsh` fails or is missing; any other error is thrown.
Json read_netsh_global_status(Machine& machine);

}  // namespace kestrova
