#pragma once

// The operation lists behind the buttons that apply and reset all switches.

#include <optional>
#include <string>

#include "core/foundation/operations.h"
#include "platform/toolkit.h"

namespace kestrova::desktop {

/// The integers typed into the switch tabs.
struct SwitchNumbers {
    LooseInteger qos_dscp;
    LooseInteger max_connections;
    LooseInteger initial_rto;
    LooseInteger max_syn_retransmissions;
};

/// Nothing when a field that is in use holds no integer, or one that its setter cannot write.
std::optional<SwitchNumbers> read_switch_numbers(const ui::Values& values);

/// A step for every switch: a ticked box applies its tuning, and one that is off restores the default.
Operations apply_all_plan(const std::string& guid, const std::string& interface_alias, const ui::Values& values,
                          const SwitchNumbers& numbers);

Operations reset_all_plan(const std::string& guid);

}  // namespace kestrova::desktop
