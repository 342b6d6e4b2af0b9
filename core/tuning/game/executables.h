#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

/// The game's client, which is meant wherever a caller names no executable.
inline constexpr std::string_view game_executable = "javaw.exe";
inline constexpr std::string_view console_java_executable = "java.exe";

/// Appends ".exe" unless the name already ends so, in lower case.
std::string executable_name(std::string_view app_name);

/// Both Java executables, then the application's own when it is named and is neither of them.
std::vector<std::string> game_executables(std::string_view app_name);

}  // namespace kestrova
