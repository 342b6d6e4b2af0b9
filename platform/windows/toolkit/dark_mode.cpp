#include "platform/windows/toolkit/dark_mode.h"

#include <dwmapi.h>
#include <uxtheme.h>

namespace kestrova::windows {

void match_title_bar(HWND window, Rgb background) {
    constexpr DWORD use_immersive_dark_mode = 20;
    const BOOL dark = ink_on(background) == white;
    DwmSetWindowAttribute(window, use_immersive_dark_mode, &dark, sizeof dark);
}

void match_scroll_bars(HWND window, Rgb background) {
    if (ink_on(background) == white) SetWindowTheme(window, L"DarkMode_Explorer", nullptr);
}

}  // namespace kestrova::windows
