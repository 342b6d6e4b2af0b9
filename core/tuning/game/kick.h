#pragma once

#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/numbers.h"
#include "core/foundation/result.h"

namespace kestrova {

inline constexpr std::int64_t default_adapter_down_seconds = 2;
/// No adapter, so the kick takes none down.
inline constexpr std::string_view default_kick_interface_alias = "";
inline constexpr bool default_aggressive_kick = true;

/// Makes the running game drop its connections, so that it reconnects under the settings just written: blocks it in
/// the firewall, closes its connections and, when `aggressive`, takes the adapter down for `seconds` (at least one).
/// The text logs each command's exit status, which is no failure. Whatever goes wrong, it tries to bring the adapter up
/// again and to lift the block.
ResultPair kick_minecraft_sessions(Machine& machine, const LooseInteger& seconds = default_adapter_down_seconds,
                                   std::string_view interface_alias = default_kick_interface_alias,
                                   bool aggressive = default_aggressive_kick);

}  // namespace kestrova
