#pragma once

// What the models of the single tools share.

#include <optional>
#include <string_view>

#include "platform/simulated/tools.h"

namespace kestrova::simulated {

/// Each takes the words behind the program's name.
ToolReply run_netsh(Network& network, const Words& arguments);
ToolReply run_powershell(Network& network, const Words& arguments);

/// Null when no adapter has that connection name.
Adapter* find_adapter(Network& network, std::string_view alias);

/// The adapter whose GUID, with or without its braces, stands somewhere in the text.
Adapter* adapter_mentioned_in(Network& network, std::string_view text);

/// Nothing unless the text is a decimal number within the bounds.
std::optional<int> number_within(std::string_view text, int low, int high);

}  // namespace kestrova::simulated
