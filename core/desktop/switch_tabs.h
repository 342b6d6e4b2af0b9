#pragma once

#include "core/desktop/element_values.h"

namespace kestrova::desktop {

/// The check box that the inputs `qos_input_keys` depend on.
inline constexpr const char* qos_switch_key = "-QOS_SCHEDULER-";
inline constexpr const char* qos_input_keys[] = {"-QOS_APP-", "-QOS_DSCP-"};

/// The five tabs of single switches, which take effect through apply-all alone.
ui::TabGroup switch_tabs(const Application& app, const InitialValues& initial);

}  // namespace kestrova::desktop
