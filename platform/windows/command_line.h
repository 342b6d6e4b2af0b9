#pragma once

#include <string>

#include "platform/commands.h"

namespace kestrova::windows {

/// The words joined so that the C runtime's parser gives them back unchanged.
std::string command_line(const Words& words);

/// The words behind the program's name on the command line of this process.
Words own_arguments();

}  // namespace kestrova::windows
