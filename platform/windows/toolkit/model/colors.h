#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova::windows {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};

struct NamedColor {
    std::string_view name;
    Rgb color;
};

/// The names that `parse_color` knows, with what each stands for.
std::span<const NamedColor> named_colors();

/// "#RRGGBB" or one of the names, in any letter case; nothing for any other text.
std::optional<Rgb> parse_color(std::string_view text);

/// "#rrggbb".
std::string hex_text(Rgb color);

/// `from` at a share of 0, `to` at 1.
Rgb blend(Rgb from, Rgb to, double share);

/// The ratio of the Web Content Accessibility Guidelines: 1 for equal colours, 21 for black and white.
double contrast(Rgb one, Rgb other);

/// Black or white, whichever stands out more.
Rgb ink_on(Rgb background);

/// A dark colour made lighter, or a light one darker: for lines and surfaces that must show on any background.
Rgb tinted(Rgb background, double share);

}  // namespace kestrova::windows
