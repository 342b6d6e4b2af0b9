#pragma once

// How the program asks the shell to start a copy of itself with administrator rights.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace kestrova::windows {

using ShellExecuteFunction = decltype(&ShellExecuteW);

/// Hands `program` and its quoted arguments to `shell` with the verb "runas", shown normally and without parameters
/// when there are no arguments. Throws std::invalid_argument for a NUL in the program or an argument.
void start_elevated_through(ShellExecuteFunction shell, const std::string& program,
                            const std::vector<std::string>& arguments);

}  // namespace kestrova::windows
