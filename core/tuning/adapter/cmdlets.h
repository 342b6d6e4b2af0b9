#pragma once

// Adapter settings that PowerShell changes. A cmdlet's exit status is reported in the text, and is no failure.

#include <string>
#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"

namespace kestrova {

/// The script that runs one cmdlet on one adapter, with its errors silenced.
std::string adapter_cmdlet(std::string_view cmdlet, std::string_view interface_alias, std::string_view parameters = {});

/// Turning power management on again leaves the two energy-saving properties as they are.
ResultPair set_adapter_power_latency(Machine& machine, std::string_view interface_alias, bool disable = true);

ResultPair set_adapter_rss_rsc_ps(Machine& machine, std::string_view interface_alias, bool rss_enable = true,
                                  bool rsc_enable = false);

/// Changes nothing, and says so.
ResultPair set_interrupt_affinity(Machine& machine, std::string_view guid, std::string_view process_name_hint);

}  // namespace kestrova
