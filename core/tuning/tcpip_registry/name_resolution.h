#pragma once

// The name services beside DNS, and the DNS client's cache.

#include "core/foundation/operations.h"

namespace kestrova {

inline constexpr bool default_llmnr_disable = true;

ResultPair set_llmnr(Machine& machine, bool disable);

/// NetBIOS over TCP/IP on one interface; true gives the default.
ResultPair set_netbios(Machine& machine, std::string_view guid, bool enable);

/// Caches answers for up to a day, and failures not at all.
ResultPair set_dns_cache_optimization(Machine& machine, bool enable);

}  // namespace kestrova
