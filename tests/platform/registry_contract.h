#pragma once

#include "platform/registry.h"

namespace kestrova {

/// The registry that the contract is checked against. Each program that holds the suite defines it.
Registry& registry_under_test();

}  // namespace kestrova
