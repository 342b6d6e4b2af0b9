#pragma once

// Each stand-in is a process of its own, so what they share is kept in the registry.

#include "platform/registry.h"
#include "platform/simulated/tools.h"

namespace kestrova::simulated {

/// Nothing before the first save.
std::optional<Network> load_network(kestrova::Registry& registry);
void save_network(kestrova::Registry& registry, const Network& network);

}  // namespace kestrova::simulated
