#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"

namespace kestrova {

inline constexpr bool default_auto_kick = false;
inline constexpr std::int64_t default_kick_seconds = 5;
/// Begins the message of a refresh that failed.
inline constexpr std::string_view refresh_failure_prefix = "使用設定失敗：";

/// Makes written settings take effect on one adapter without a restart: cuts the game's connections if asked, renews
/// the lease and refreshes the DNS, ARP and NetBIOS caches. The message is the log of these steps; a command that fails
/// shows there, and does not fail the refresh.
ResultPair use_settings_now(Machine& machine, const std::string& guid, const std::string& display_name,
                            bool auto_kick = default_auto_kick, std::int64_t kick_seconds = default_kick_seconds);

}  // namespace kestrova
