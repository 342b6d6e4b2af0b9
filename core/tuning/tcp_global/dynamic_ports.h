#pragma once

// The IPv4 ports from which Windows picks the local port of a connection.

#include <map>
#include <optional>

#include "core/foundation/operations.h"

namespace kestrova {

/// Sets the range for TCP and then for UDP; `netsh` judges the numbers. False restores the default and ignores them.
ResultPair set_dynamic_port_range_ipv4(Machine& machine, bool enable, const LooseInteger& start,
                                       const LooseInteger& num);
template <>
inline const std::tuple default_arguments<set_dynamic_port_range_ipv4>{1024, 64511};

/// The start port and the number of ports.
using DynamicPortRange = std::pair<std::int64_t, std::int64_t>;

/// Always has the keys "tcp" and "udp", with nothing for a range that cannot be read from an English `netsh`.
std::map<std::string, std::optional<DynamicPortRange>> read_ipv4_dynamic_port_range(Machine& machine);

}  // namespace kestrova
