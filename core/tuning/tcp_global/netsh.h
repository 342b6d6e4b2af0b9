#pragma once

// What the code that runs `netsh`, or reads its listings, shares.

#include <string>
#include <string_view>

#include "core/foundation/machine.h"

namespace kestrova {

/// Runs the command that sets one global TCP setting. `context` is "interface" or its short form "int".
CommandResult set_tcp_global(Machine& machine, std::string_view context, std::string_view setting,
                             std::string_view value);

/// The error output without surrounding white space, or the fallback when there was none at all.
std::string failure_detail(const CommandResult& result, std::string_view fallback);

/// The value of the first "label : value" that begins with characters of the alphabet, as far as they go; or else
/// empty.
std::string_view labelled_value(std::string_view listing, std::string_view label, std::string_view alphabet);

/// Whether a text in lower case holds the English label of the SYN retransmissions.
bool lists_syn_retransmissions(std::string_view listing);

}  // namespace kestrova
