#pragma once

// `HOTKEY_CONFIG` in the settings file.

#include "core/foundation/settings.h"

namespace kestrova {

/// Replaces `HOTKEY_CONFIG` by the stored bindings, and keeps the load that they rest on in `hotkeys_load`.
/// Entries that are not text are left out. Gives the settings that it read.
Json load_hotkey_config(Application& app);

/// Replaces the bindings in `settings` by those of `HOTKEY_CONFIG`.
void put_hotkey_config(const Application& app, Json& settings);

}  // namespace kestrova
