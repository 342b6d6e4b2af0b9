#pragma once

#include <string>

#include "platform/commands.h"

namespace kestrova::windows {

/// The words joined so that the C runtime's parser gives them back unchanged.
std::string command_line(const Words& words);

}  // namespace kestrova::windows
