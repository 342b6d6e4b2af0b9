#include "core/desktop/element_values.h"

#include <algorithm>

#include "core/foundation/numbers.h"

namespace kestrova::desktop {
namespace {

Json to_setting(const ui::Value& value) {
    return std::visit([](const auto& held) { return Json(held); }, value);
}

std::optional<bool> read_flag(const Json& setting) {
    if (setting.is_boolean()) return setting.get<bool>();
    if (setting == 0 || setting == 1) return setting == 1;
    return std::nullopt;
}

std::optional<std::string> read_text(const Json& setting) {
    if (setting.is_string()) return setting.get<std::string>();
    if (setting.is_number()) return setting.dump();
    return std::nullopt;
}

std::optional<double> read_position(const Json& setting) {
    if (setting.is_number()) return setting.get<double>();
    if (setting.is_string()) return parse_real(setting.get<std::string>());
    return std::nullopt;
}

std::optional<ui::Color> read_color(const Json& setting) {
    auto text = read_text(setting);
    if (text && is_hex_color(*text)) return text;
    return std::nullopt;
}

}  // namespace

bool is_hex_color(std::string_view text) {
    return text.size() == 7 && text.front() == '#' &&
           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
}

InitialValues::InitialValues(const ui::Values& last_values, const Json& current_settings)
    : current_settings_(current_settings) {
    for (const auto& [key, value] : last_values) {
        carried_[key] = to_setting(value);
    }
}

template <class T>
T InitialValues::get_default(const std::string& key, std::optional<T> (*read)(const Json&)) const {
    for (const Json* source : {&carried_, &current_settings_, &default_settings_}) {
        if (!source->contains(key)) continue;
        if (auto value = read(source->at(key))) return *value;
    }
    return T();
}

bool InitialValues::flag(const std::string& key) const {
    return get_default(key, read_flag);
}

std::string InitialValues::text(const std::string& key) const {
    return get_default(key, read_text);
}

double InitialValues::position(const std::string& key) const {
    return std::clamp<double>(get_default(key, read_position), slider_minimum, slider_maximum);
}

ui::Color InitialValues::background_color() const {
    return get_default(background_color_key, read_color);
}

Json with_window_values(Json settings, const ui::Values& values) {
    const Json default_settings = _get_default_settings();
    for (const auto& [key, value] : values) {
        if (default_settings.contains(key)) settings[key] = to_setting(value);
    }
    return settings;
}

}  // namespace kestrova::desktop
