#pragma once

// The main window's families of controls, as both their layouts and their handlers know them.

#include <array>
#include <string>
#include <string_view>

#include "core/foundation/numbers.h"
#include "core/plans/profiles.h"

namespace kestrova::desktop {

inline constexpr const char* INPUT_BG_COLOR = "#4E5D6C";

struct SliderControl {
    const char* key;
    const char* label_key;
    /// The element that shows the position as a number.
    const char* value_text_key;
};

inline constexpr SliderControl delay_slider{"-SLIDER_DELAY-", "app.slider.delay_label", "-DELAY_VALUE_TEXT-"};
inline constexpr SliderControl hitreg_slider{"-SLIDER_HITREG-", "app.slider.hitreg_label", "-HITREG_VALUE_TEXT-"};

inline std::string position_text(double position) {
    return std::to_string(truncate(position));
}

struct ProfileControl {
    const FixedProfile& profile;
    /// The button's entry of `BTN_COLORS`.
    std::string_view colors;
    std::string_view confirm_msg_key;
    /// Where the sliders go once the profile is applied.
    int delay;
    int hitreg;
};

inline constexpr std::array<ProfileControl, fixed_profiles.size()> profile_controls{{
    {fixed_profiles[0], "OPTIMIZE", "confirm.profile_recommended_msg", 50, 70},
    {fixed_profiles[1], "PROFILE_LATENCY", "confirm.profile_low_latency_msg", 0, 30},
    {fixed_profiles[2], "PROFILE_STABILITY", "confirm.profile_stability_msg", 70, 100},
    {fixed_profiles[3], "PROFILE_KB", "confirm.profile_kb_delay_msg", 100, 50},
}};

}  // namespace kestrova::desktop
