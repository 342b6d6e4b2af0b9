#pragma once

#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/numbers.h"
#include "core/foundation/result.h"

namespace kestrova {

/// Makes the running game drop its connections, so that it reconnects under the settings just written: blocks it in
/// the firewall, closes its connections and, when `aggressive`, takes the adapter down for `seconds` (at least one).
/// The text logs each command's exit status, which is no failure. Whatever goes wrong, it tries to bring the adapter up
/// again and to lift the block.
ResultPair kick_minecraft_sessions(Machine& machine, const LooseInteger& seconds = 2,
                                   std::string_view interface_alias = {}, bool aggressive = true);

}  // namespace kestrova
