/*
 * Turns colour texts into RGB values and back, and derives readable colours from a given
 * background. `tinted` relies on `ink_on` for a direction and on `blend` for the amount, while
 * `ink_on` compares two results of `contrast`. All of it is free of changing state.
 */
#include "platform/windows/toolkit/model/colors.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/core.h>

#include "platform/strings.h"

namespace kestrova::windows {
namespace {

// The green is one that can be read on a dark window, and under white text as well.
constexpr NamedColor color_names[] = {
    {"black", black},          {"white", white},          {"red", {255, 0, 0}},    {"green", {22, 163, 74}},
    {"yellow", {255, 255, 0}}, {"orange", {255, 165, 0}}, {"cyan", {0, 255, 255}}, {"magenta", {255, 0, 255}},
};

double luminance(Rgb color) {
    const auto linear = [](std::uint8_t channel) {
        const double level = channel / 255.0;
        // Undoes the sRGB transfer curve, since only linear light can be weighted and summed. The
        // curve is a straight line near black and a power above it.
        return level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

}  // namespace

std::span<const NamedColor> named_colors() {
    return color_names;
}

std::optional<Rgb> parse_color(std::string_view text) {
    for (const auto& [name, color] : color_names) {
        if (name == lower(text)) return color;
    }
    if (text.size() != 7 || text.front() != '#') return std::nullopt;

    Rgb color;
    const char* digits = text.data() + 1;
    for (std::uint8_t* channel : {&color.red, &color.green, &color.blue}) {
        // Both characters must be hexadecimal digits: `from_chars` stops early at any other, and
        // the pointer then falls short. "#16a34a" gives 22, 163, 74.
        if (std::from_chars(digits, digits + 2, *channel, 16).ptr != digits + 2) return std::nullopt;
        digits += 2;
    }
    return color;
}

std::string hex_text(Rgb color) {
    return fmt::format("#{:02x}{:02x}{:02x}", color.red, color.green, color.blue);
}

Rgb blend(Rgb from, Rgb to, double share) {
    const auto mix = [share](double a, double b) {
        // The result must fit a byte, so `share` has to stay between 0 and 1. From 240 to 255 at
        // 0.14 is 242.1, which gives 242.
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * share));
    };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

double contrast(Rgb one, Rgb other) {
    // The inner braces choose the overload that returns values; with two plain temporaries
    // `minmax` would return dangling references.
    const auto [darker, lighter] = std::minmax({luminance(one), luminance(other)});
    return (lighter + 0.05) / (darker + 0.05);
}

Rgb ink_on(Rgb background) {
    // A tie goes to white.
    return contrast(background, white) >= contrast(background, black) ? white : black;
}

Rgb tinted(Rgb background, double share) {
    // White at a share of 0.2 moves towards black: 255 becomes 204.
    return blend(background, ink_on(background), share);
}

}  // namespace kestrova::windows
