#pragma once

// What the setters that run `netsh` share.

#include <string>
#include <string_view>

#include "core/foundation/machine.h"

namespace kestrova {

/// Runs the command that sets one global TCP setting. `context` is "interface" or its short form "int".
CommandResult set_tcp_global(Machine& machine, std::string_view context, std::string_view setting,
                             std::string_view value);

/// The error output without surrounding white space, or the fallback when there was none at all.
std::string failure_detail(const CommandResult& result, std::string_view fallback);

}  // namespace kestrova
