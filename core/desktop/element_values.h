#pragma once

// Between the settings file and the main window's elements, whose keys are the settings' keys.

#include <string>
#include <string_view>

#include "core/foundation/settings.h"
#include "platform/toolkit.h"

namespace kestrova::desktop {

inline constexpr const char* interface_key = "-INTERFACE-";
inline constexpr const char* interface_guid_key = "-INTERFACE_GUID-";
inline constexpr const char* auto_kick_key = "-AUTO_KICK-";
inline constexpr const char* output_key = "-OUTPUT-";
inline constexpr const char* chosen_color_key = "-COLOR-HEX-";
inline constexpr const char* background_color_key = "-BACKGROUND_COLOR-";

inline constexpr int slider_minimum = 0;
inline constexpr int slider_maximum = 100;

/// Whether the text is "#" and six hexadecimal digits.
bool is_hex_color(std::string_view text);

/// What the elements of a new window start with: the value carried over from the window before, else the setting. The
/// file may have been edited by hand, so a setting that its element cannot read counts as the default one.
class InitialValues {
public:
    InitialValues(const ui::Values& last_values, const Json& current_settings);

    bool flag(const std::string& key) const;
    std::string text(const std::string& key) const;
    /// Within the sliders' range.
    double position(const std::string& key) const;
    ui::Color background_color() const;

private:
    template <class T>
    T get_default(const std::string& key, std::optional<T> (*read)(const Json&)) const;

    Json carried_ = Json::object();
    Json current_settings_;
    Json default_settings_ = _get_default_settings();
};

/// The settings, with each default key that `values` holds taken from there.
Json with_window_values(Json settings, const ui::Values& values);

}  // namespace kestrova::desktop
