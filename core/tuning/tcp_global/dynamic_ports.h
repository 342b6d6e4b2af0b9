#pragma once

// The IPv4 ports from which Windows picks the local port of a connection.

#include <map>
#include <optional>

#include "core/foundation/operations.h"

namespace kestrova {

/// The widened range: ports 1024 to 65534.
inline constexpr std::int64_t default_dynamic_port_start = 1024;
inline constexpr std::int64_t default_dynamic_port_count = 64511;

/// Sets the range for TCP and then for UDP; `netsh` judges the numbers. False restores the default and ignores them.
ResultPair set_dynamic_port_range_ipv4(Machine& machine, bool enable, const LooseInteger& start,
                                       const LooseInteger& num);
template <>
inline constexpr std::tuple default_arguments<set_dynamic_port_range_ipv4>{default_dynamic_port_start,
                                                                           default_dynamic_port_count};

/// The start port and the number of ports.
using DynamicPortRange = std::pair<std::int64_t, std::int64_t>;

/// Always has the keys "tcp" and "udp", with nothing for a range that cannot be read from an English `netsh`.
std::map<std::string, std::optional<DynamicPortRange>> read_ipv4_dynamic_port_range(Machine& machine);

}  // namespace kestrova
