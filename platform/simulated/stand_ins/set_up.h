#pragma once

#include "platform/registry.h"

namespace kestrova::simulated {

/// Makes this Wine prefix the simulated PC: copies of this program take the places of the tools, and the first time
/// the registry gets the simulated PC's keys. Throws anywhere but under Wine.
void set_up_prefix(kestrova::Registry& registry);

}  // namespace kestrova::simulated
