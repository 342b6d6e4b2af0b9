#pragma once

#include <string>
#include <vector>

#include "core/foundation/operations.h"

namespace kestrova {

/// The steps for two slider positions, which are meant to lie in 0 to 100 and are not clamped. Throws
/// std::invalid_argument for one that is negative or not finite, and std::out_of_range for one so large that a figure
/// fits no integer, or not the REG_DWORD that its step writes.
Operations slider_plan(const std::string& guid, double delay_value, double hitreg_value);

/// Runs the slider plan at once, and gives its failure lines.
std::vector<std::string> apply_slider_settings(Machine& machine, const std::string& guid, double delay_value,
                                               double hitreg_value);

}  // namespace kestrova
