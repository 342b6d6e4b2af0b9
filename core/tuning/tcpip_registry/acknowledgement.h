#pragma once

// How the stack acknowledges what it receives and retransmits what was lost, for all interfaces at once.

#include "core/foundation/operations.h"

namespace kestrova {

/// Clamped to 0..16. The value is global: `guid` only gives the step the shape of the per-interface ones.
ResultPair set_tcp_delayed_ack(Machine& machine, std::string_view guid, const LooseInteger& ticks);

/// Retransmits at the first duplicate acknowledgement, or goes back to the default.
ResultPair set_fast_hit_reg(Machine& machine, bool enable);

/// The message repeats `count` as it was written.
ResultPair set_tcp_max_dup_acks(Machine& machine, const LooseInteger& count);

ResultPair set_sack(Machine& machine, bool enable);

inline constexpr std::int64_t default_max_data_retx = 3;
inline constexpr std::int64_t default_max_connect_retx = 3;

/// Both are clamped to 1..10.
ResultPair set_tcp_retransmission_aggressiveness(Machine& machine, const LooseInteger& max_data_retx,
                                                 const LooseInteger& max_connect_retx);

/// Clamped to 20..5000; 0 or less goes back to the default.
ResultPair set_initial_rto(Machine& machine, const LooseInteger& milliseconds);

}  // namespace kestrova
