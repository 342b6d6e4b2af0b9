#pragma once

// Reading the subkeys of the network adapter class key, where each adapter's driver keeps its settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace kestrova {

/// Throws when the class key cannot be opened. One that cannot be listed has no subkeys.
std::vector<std::string> driver_key_names(Registry& registry);

/// Nothing for a value that is missing or no text, and for a key that may not be read.
std::optional<std::string> driver_description(Registry& registry, std::string_view key_name);
std::optional<std::string> driver_guid(Registry& registry, std::string_view key_name);

}  // namespace kestrova
