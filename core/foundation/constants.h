#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/elements.h"

namespace kestrova {

inline const ui::Font FONT_UI{"Microsoft JhengHei", 11};

inline const std::array<std::pair<std::string_view, ui::ButtonColor>, 10> BTN_COLORS{{
    {"OPTIMIZE", {"white", "#4571ec"}},
    {"APPLY_ALL", {"white", "#6ef157"}},
    {"RESET_ALL", {"white", "#e65356"}},
    {"CHECK_STATUS", {"white", "#8B7FD6"}},
    {"USE_SETTINGS", {"white", "#f0a03f"}},
    {"AUTO_TUNE", {"white", "#6466FC"}},
    {"DEVICE_MGR", {"white", "#444444"}},
    {"PROFILE_LATENCY", {"white", "#1E90FF"}},
    {"PROFILE_STABILITY", {"white", "#6120AC"}},
    {"PROFILE_KB", {"white", "#F8429D"}},
}};

/// The entry of `BTN_COLORS`. Throws std::out_of_range for any other name.
const ui::ButtonColor& button_colors(std::string_view name);

inline constexpr const char* INSTALL_BG = "#01143B";
inline constexpr const char* INSTALL_INPUT_BG = "#01143B";
inline constexpr const char* INSTALL_TEXT = "#e5e7eb";
inline constexpr const char* INSTALL_BUTTON_BG = "#3b82f6";
inline constexpr const char* INSTALL_BUTTON_TEXT = "white";
inline constexpr const char* INSTALL_ACCENT = "#22c55e";
inline constexpr const char* INSTALL_CANCEL_BG = "#ef4444";

inline constexpr std::uint32_t FR_PRIVATE = 0x10;
inline constexpr std::uint32_t FR_NOT_ENUM = 0x20;

inline constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;
inline constexpr int CSIDL_COMMON_PROGRAMS = 23;

/// Each language's code, and its name in that language.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> LANGUAGES{{
    {"zh-TW", "繁體中文"},
    {"en-US", "English"},
}};
inline constexpr const char* DEFAULT_LANGUAGE = "en-US";

/// Carries the language from the installer to the copy that it starts.
inline constexpr const char* language_variable = "KESTROVA_OPTIMIZER_LANG";

/// The default wherever a game server has to be named.
inline constexpr const char* public_game_server = "mc.hypixel.net";

}  // namespace kestrova
