#include "platform/windows/toolkit/dark_mode.h"

#include <dwmapi.h>
#include <uxtheme.h>

#include "platform/windows/handles.h"

namespace kestrova::windows {

void match_title_bar(HWND window, Rgb background) {
    constexpr DWORD use_immersive_dark_mode = 20;
    const BOOL dark = ink_on(background) == white;
    static const auto set_attribute =
        system_function<decltype(DwmSetWindowAttribute)>(L"dwmapi.dll", "DwmSetWindowAttribute");
    set_attribute(window, use_immersive_dark_mode, &dark, sizeof dark);
}

void match_scroll_bars(HWND window, Rgb background) {
    static const auto set_theme = system_function<decltype(SetWindowTheme)>(L"uxtheme.dll", "SetWindowTheme");
    if (ink_on(background) == white) set_theme(window, L"DarkMode_Explorer", nullptr);
}

}  // namespace kestrova::windows
