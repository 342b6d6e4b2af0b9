#pragma once

// Whether a group of registry tunings is in force. Any error counts as no.

#include "core/foundation/machine.h"

namespace kestrova {

bool check_dns_cache_optimization(Machine& machine);
bool check_network_buffer_optimization(Machine& machine);
bool check_tcp_connection_optimization(Machine& machine);

}  // namespace kestrova
