#pragma once

// The installer's three windows, in the current language.

#include "core/foundation/application.h"

namespace kestrova {

inline constexpr const char* restart_admin_event = "-RESTART_ADMIN-";
inline constexpr const char* cancel_permission_event = "-CANCEL_PERMISSION-";
inline constexpr const char* chinese_event = "-ZH-";
inline constexpr const char* english_event = "-EN-";
inline constexpr const char* browse_event = "-BROWSE-";
inline constexpr const char* install_event = "-INSTALL-";
inline constexpr const char* cancel_install_event = "-CANCEL-";

inline constexpr const char* INSTALL_BG_THEME = "#01143B";

ui::WindowDefinition permission_window(const Application& app);
ui::WindowDefinition lang_window(const Application& app);
ui::WindowDefinition install_window(const Application& app);

}  // namespace kestrova
