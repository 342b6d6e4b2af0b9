#pragma once

#include <optional>
#include <stop_token>

#include "platform/windows/keyboard/combination.h"

namespace kestrova::windows {

/// Watches the keyboard until a key other than a modifier has been pressed and let go, or until a stop is requested.
/// The keys still reach whatever has the focus.
std::optional<Combination> capture_combination(const std::stop_token& stop);

}  // namespace kestrova::windows
