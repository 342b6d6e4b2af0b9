#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/foundation/settings.h"

namespace kestrova {

/// Is shown the settings from which the hotkeys were loaded.
using SettingsObserver = std::function<void(const Json&)>;

/// What a started program does; `arguments` are those behind its own name. "/uninstall" as the first one uninstalls and
/// throws ExitRequest. Otherwise this loads the hotkeys and runs `main`, whose errors and exit request pass through.
/// Either way the host then calls `end_hot_swaps`, and keeps `app` alive for as long as its keyboard can call back.
void start_block(Application& app, const std::vector<std::string>& arguments, const SettingsObserver& loaded = {});

}  // namespace kestrova
