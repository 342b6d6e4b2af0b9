#pragma once

// A pop-up is an ordinary window, made of the same elements.

#include <string_view>

#include "platform/toolkit.h"
#include "platform/windows/toolkit/model/theme.h"

namespace kestrova::windows {

constexpr std::string_view yes_button = "Yes";

ui::WindowDefinition popup_definition(const ui::Popup& popup, const Theme& theme);

/// The theme with the pop-up's own colours, and with the spacing of a dialog.
Theme popup_theme(const ui::Popup& popup, Theme theme);

}  // namespace kestrova::windows
