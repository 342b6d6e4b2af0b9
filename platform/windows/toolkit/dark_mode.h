#pragma once

// What Windows draws itself turns dark beside a dark background, on the versions that can do so.

#include <windows.h>

#include "platform/windows/toolkit/model/colors.h"

namespace kestrova::windows {

void match_title_bar(HWND window, Rgb background);
void match_scroll_bars(HWND window, Rgb background);

}  // namespace kestrova::windows
