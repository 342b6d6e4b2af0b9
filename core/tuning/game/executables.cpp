#include "core/tuning/game/executables.h"

#include <algorithm>

namespace kestrova {

std::string executable_name(std::string_view app_name) {
    return std::string(app_name) + (app_name.ends_with(".exe") ? "" : ".exe");
}

std::vector<std::string> game_executables(std::string_view app_name) {
    std::vector<std::string> names{std::string(game_executable), std::string(console_java_executable)};
    const std::string own = executable_name(app_name);
    if (!app_name.empty() && std::ranges::find(names, own) == names.end()) names.push_back(own);
    return names;
}

}  // namespace kestrova
