#pragma once

#include "core/foundation/application.h"
#include "core/foundation/texts.h"

namespace kestrova {

/// Chooses `APP_LANG`: the language handed over by the installer, else the saved one, else the system's.
void init_app_lang(Application& app);

/// The text of `key` in the current language.
std::string t(const Application& app, std::string_view key);

}  // namespace kestrova
