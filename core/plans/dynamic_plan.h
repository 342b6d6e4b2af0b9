#pragma once

#include <string>
#include <string_view>

#include "core/foundation/application.h"
#include "core/foundation/operations.h"

namespace kestrova {

/// The steps for a network quality and a goal, described in the current language; nothing is run. The goals are
/// "low_latency", "hitreg_priority", "stability", "kb_delay" and "balanced", which any other text stands for. Throws
/// std::out_of_range for a loss that fits no integer.
Operations generate_dynamic_profile(const Application& app, const std::string& guid, double ping_ms, double jitter_ms,
                                    double loss_pct, std::string_view goal);

}  // namespace kestrova
