#pragma once

// The TCP windows, the time to live, path MTU discovery and the connection limits, for all interfaces at once.

#include "core/foundation/operations.h"

namespace kestrova {

/// `disable_global_buffer` locks the window sizes as `set_disable_tcp_buffering` does.
ResultPair set_tcp_protocol_parameters(Machine& machine, const LooseInteger& ttl, bool pmtu_discovery,
                                       bool pmtu_bh_detect, bool disable_global_buffer);

/// Clamped to 2..64.
ResultPair set_initial_congestion_window(Machine& machine, const LooseInteger& iw_value);

/// Locks the global window sizes at 64 KiB, or removes the lock.
ResultPair set_disable_tcp_buffering(Machine& machine, bool enable);

ResultPair set_tcp_connection_optimization(Machine& machine, bool enable);

/// The message repeats `limit` as it was written.
ResultPair set_tcp_max_connections(Machine& machine, const LooseInteger& limit);

}  // namespace kestrova
