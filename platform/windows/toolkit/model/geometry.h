/*
 * Plain integer arithmetic on sizes, borders and rectangles, usable in constant expressions.
 * `grown` adds a border to a size, and `Rect::inset` takes one off a rectangle.
 */
#pragma once

namespace kestrova::windows {

struct Extent {
    int width = 0;
    int height = 0;

    bool operator==(const Extent&) const = default;
};

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr Insets all_round(int horizontal, int vertical) {
    return {horizontal, vertical, horizontal, vertical};
}

// 100 by 20 grown by `all_round(4, 2)` is 108 by 24.
constexpr Extent grown(Extent extent, Insets by) {
    return {extent.width + by.left + by.right, extent.height + by.top + by.bottom};
}

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The first column past the rectangle, not its last one; `bottom` follows the same rule.
    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr Extent extent() const { return {width, height}; }

    constexpr Rect inset(Insets by) const {
        // Nothing is clamped: insets larger than the rectangle give a negative width or height.
        return {x + by.left, y + by.top, width - by.left - by.right, height - by.top - by.bottom};
    }
    constexpr Rect inset(int by) const { return inset(all_round(by, by)); }

    /// A rectangle of that extent around the same centre.
    constexpr Rect centred(Extent other) const {
        // An odd spare pixel ends up right or below: 50 within 101 starts at 25. A larger extent
        // overhangs on both sides.
        return {x + (width - other.width) / 2, y + (height - other.height) / 2, other.width, other.height};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace kestrova::windows
