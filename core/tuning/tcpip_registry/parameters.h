#pragma once

// Single values of the stack's parameters key.

#include "core/foundation/operations.h"

namespace kestrova {

/// Returns one parameter to its default. One that is not there is a success too.
ResultPair delete_tcpip_parameter(Machine& machine, std::string_view value_name);
std::string deletion_failure_prefix(std::string_view value_name);

/// The message repeats `seconds` as it was written.
ResultPair set_tcp_timewait_delay(Machine& machine, const LooseInteger& seconds);

/// True switches task offload off for the whole stack, whatever the adapters offer.
ResultPair set_disable_task_offload(Machine& machine, bool enable);

/// On is the default.
ResultPair set_media_sensing(Machine& machine, bool enable);

}  // namespace kestrova
