#pragma once

// The socket layer below Winsock (AFD), and the file server. Each setter restores by deleting its values.

#include "core/foundation/operations.h"

namespace kestrova {

/// These two share `FastSendDatagramThreshold`: the later one decides it, and either restore deletes it.
ResultPair set_afd_buffering_parameters(Machine& machine, bool disable_buffering);
ResultPair set_force_packet_flush(Machine& machine, bool enable);

/// The fast-copy threshold and the dynamic backlog.
ResultPair set_network_buffer_optimization(Machine& machine, bool enable);

/// Four values of the stack, and the file server's I/O request stack.
ResultPair set_tcp_global_aggressive(Machine& machine, bool enable);

}  // namespace kestrova
