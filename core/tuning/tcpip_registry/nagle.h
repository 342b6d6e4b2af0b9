#pragma once

// Nagle's algorithm and the acknowledgement frequency of one interface.

#include "core/foundation/operations.h"

namespace kestrova {

/// The ping optimisations are global: a short TIME-WAIT delay and the highest user port. Success has no text.
ResultPair set_tcp_parameters(Machine& machine, std::string_view guid, const LooseInteger& tcp_nodelay_val,
                              const LooseInteger& tcp_ack_freq_val, bool set_ping_optimizations);

/// A second Nagle switch, in case the system overrides the one of `set_tcp_parameters`.
ResultPair set_nagle_per_interface(Machine& machine, std::string_view guid, bool disable);

/// Sends and acknowledges every segment at once. Creates the interface's key when it is missing.
ResultPair set_tcp_as_udp_simulation(Machine& machine, std::string_view guid, bool enable);

}  // namespace kestrova
