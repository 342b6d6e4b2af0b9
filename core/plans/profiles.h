#pragma once

// The four ready-made tunings of one adapter. A builder runs nothing, and hands the GUID on unseen.

#include <array>
#include <string>
#include <string_view>

#include "core/foundation/operations.h"

namespace kestrova {

Operations apply_profile_recommended(const std::string& guid);
Operations apply_profile_extreme_low_latency(const std::string& guid);
Operations apply_profile_maximum_stability(const std::string& guid);
Operations apply_profile_maximize_kb(const std::string& guid);

struct FixedProfile {
    /// The event of the profile's button, and the value of the setting "active_profile" once it is applied.
    std::string_view key;
    std::string_view hotkey_action;
    /// The text key of its name.
    std::string_view name_key;
    Operations (*build)(const std::string& guid);
};

inline constexpr std::array<FixedProfile, 4> fixed_profiles{{
    {"-PROFILE_RECOMMENDED-", "profile_recommended", "app.profiles.recommended", apply_profile_recommended},
    {"-PROFILE_LOW_LATENCY-", "profile_low_latency", "app.profiles.low_latency", apply_profile_extreme_low_latency},
    {"-PROFILE_STABILITY-", "profile_stability", "app.profiles.stability", apply_profile_maximum_stability},
    {"-PROFILE_KB_DELAY-", "profile_kb_delay", "app.profiles.kb_delay", apply_profile_maximize_kb},
}};

/// Null when no profile has this key.
const FixedProfile* find_fixed_profile(std::string_view key);

}  // namespace kestrova
