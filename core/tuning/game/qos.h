#pragma once

// Policies that mark the game's traffic with a DSCP value. The value's range is not checked.

#include <string>
#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/numbers.h"
#include "core/foundation/result.h"

namespace kestrova {

/// Expedited forwarding, the DSCP value for traffic that must not wait.
inline constexpr int expedited_dscp = 46;

inline constexpr std::string_view no_nagle_value_name = "Do not use Nagle";
inline constexpr std::string_view dscp_value_name = "DSCP Value";

/// The key of an application's policy. Throws std::invalid_argument for a name that would lead to some other key.
KeyPath qos_policy_key(std::string_view app_name);

/// Enabling also turns Nagle's algorithm off for the application; disabling removes its whole policy.
ResultPair set_qos_dscp(Machine& machine, std::string_view app_name, const LooseInteger& dscp_value, bool enable);

ResultPair set_app_nagle(Machine& machine, std::string_view app_name, bool disable);

/// Succeeds when the policy of at least one of the two Java executables was changed.
ResultPair set_dscp_for_java_family(Machine& machine, const LooseInteger& dscp_value, bool enable);

/// Makes one policy for each IPv4 address of the host. The text logs each command's exit status, which is no failure.
ResultPair set_qos_target_host(Machine& machine, const std::string& host, const LooseInteger& dscp_value);

}  // namespace kestrova
