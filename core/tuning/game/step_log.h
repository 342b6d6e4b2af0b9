#pragma once

#include <string>
#include <string_view>

#include "core/foundation/scripting.h"

namespace kestrova {

/// A command's line in a step log: the label, its exit status and what it had to say.
inline std::string step_log_line(std::string_view label, const StrippedResult& result) {
    return std::string(label) + " rc=" + std::to_string(result.status) + " " + result.detail();
}

}  // namespace kestrova
