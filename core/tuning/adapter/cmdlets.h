#pragma once

// Adapter settings that PowerShell changes. A cmdlet's exit status is reported in the text, and is no failure.

#include <string>
#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"

namespace kestrova {

/// The script that runs one cmdlet on one adapter, with its errors silenced.
std::string adapter_cmdlet(std::string_view cmdlet, std::string_view interface_alias, std::string_view parameters = {});

inline constexpr bool default_power_saving_disable = true;

/// Turning power management on again leaves the two energy-saving properties as they are.
ResultPair set_adapter_power_latency(Machine& machine, std::string_view interface_alias,
                                     bool disable = default_power_saving_disable);

inline constexpr bool default_adapter_rss = true;
inline constexpr bool default_adapter_rsc = false;

ResultPair set_adapter_rss_rsc_ps(Machine& machine, std::string_view interface_alias,
                                  bool rss_enable = default_adapter_rss, bool rsc_enable = default_adapter_rsc);

/// Changes nothing, and says so.
ResultPair set_interrupt_affinity(Machine& machine, std::string_view guid, std::string_view process_name_hint);

}  // namespace kestrova
