#pragma once

// The dialogs of Windows itself. Each gives nothing when the user cancels.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/windows/toolkit/model/colors.h"

namespace kestrova::windows {

std::optional<Rgb> choose_color(HWND owner, Rgb initial);

/// Starts in `initial_folder`, or in the nearest folder above it that exists.
std::optional<std::string> choose_folder(HWND owner, const std::string& prompt, const std::string& initial_folder);

}  // namespace kestrova::windows
