#pragma once

// Layout as arithmetic, in pixels: sizes go up a tree of boxes, and bounds come down.

#include <functional>
#include <vector>

#include "platform/windows/toolkit/model/geometry.h"

namespace kestrova::windows {

struct Box;
using BoxRow = std::vector<Box>;
using BoxPage = std::vector<BoxRow>;

struct Box {
    Extent minimum;
    /// Kept free around the box.
    Insets margin;
    /// Whether it takes a share of its row's spare width, and of its page's spare height.
    bool stretch_x = false;
    bool stretch_y = false;
    /// Pages lie on top of each other, `padding` inside the box, which is as large as the largest needs.
    std::vector<BoxPage> pages;
    Insets padding;
    /// Told the bounds that the box is given.
    std::function<void(Rect)> place;
};

/// The least room in which nothing is clipped, margin included.
Extent natural_extent(const Box& box);

/// Places the box, less its margin, and everything in it. Nothing shrinks below its natural extent.
void arrange(const Box& box, Rect room);

/// The nearest rectangle inside `area`, made smaller only where it must be.
Rect confined(Rect rect, Rect area);

/// The scroll position nearest to `position` at which a view of that height shows `target`, or at least its top.
int scrolled_to(Rect target, int position, int view_height);

}  // namespace kestrova::windows
