#pragma once

#include <string>
#include <vector>

#include "core/foundation/operations.h"

namespace kestrova {

/// Each argument of the step as a reader writes it: true, 5, 0.5, none, and a text between the quotes given.
std::vector<std::string> argument_texts(const Step& step, char quote);

}  // namespace kestrova
