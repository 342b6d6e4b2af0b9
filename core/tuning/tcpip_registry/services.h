#pragma once

// Services and policies that compete with the game for the network.

#include "core/foundation/operations.h"

namespace kestrova {

/// Lets the network monitoring service (NDU) start automatically again.
ResultPair reset_ndu_service(Machine& machine);

inline constexpr bool default_ndu_disable = true;

/// Never fails: an error counts as a skip, and its text says so.
ResultPair set_ndu_disabled(Machine& machine, bool disable);

/// True lifts the packet scheduler's bandwidth limit for prioritised traffic.
ResultPair set_qos_scheduler(Machine& machine, bool enable);

ResultPair set_delivery_optimization(Machine& machine, bool disable);

/// For the current user alone.
ResultPair set_background_apps(Machine& machine, bool disable);

}  // namespace kestrova
