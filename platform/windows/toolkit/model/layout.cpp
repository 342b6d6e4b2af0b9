/*
 * Computes the sizes and positions of nested boxes in two passes. `natural_extent` climbs the tree
 * through pages and rows to find the least size, and `arrange` descends it, sharing out the room
 * and reporting bounds through `place`. Both recurse through the row and page helpers, and nothing
 * is stored in the boxes. Two further functions fit a rectangle into an area and find a scroll
 * position.
 */
#include "platform/windows/toolkit/model/layout.h"

#include <algorithm>

namespace kestrova::windows {
namespace {

/// A box's width in its row, or a row's height in its page.
struct Span {
    // Starts as the natural length; `stretch_to` raises it to the final one.
    int length = 0;
    bool stretches = false;
};

/// Each spare pixel goes to the shortest span that stretches, so buttons that share a row come out equally wide.
void stretch_to(int total, std::vector<Span>& spans) {
    // Pointers into `spans`, so that sorting them leaves the spans themselves in order.
    std::vector<int*> stretching;
    for (Span& span : spans) {
        if (span.stretches) {
            stretching.push_back(&span.length);
        } else {
            // Spans that do not stretch keep their length, and the rest share what remains.
            total -= span.length;
        }
    }
    // The longest go first: one that exceeds the even share keeps its length and leaves less for
    // the others. With 300 for 150, 60 and 40, the first keeps 150 and the others get 75 each.
    std::ranges::stable_sort(stretching, [](const int* a, const int* b) { return *a > *b; });
    auto waiting = std::ssize(stretching);
    for (int* length : stretching) {
        *length = std::max(*length, static_cast<int>(total / waiting--));
        // Dividing the remainder anew each time loses no pixel: 100 among three short spans gives
        // 33, 33 and 34.
        total -= *length;
    }
}

Extent row_extent(const BoxRow& row) {
    Extent extent;
    for (const Box& box : row) {
        const Extent own = natural_extent(box);
        extent = {extent.width + own.width, std::max(extent.height, own.height)};
    }
    return extent;
}

Extent page_extent(const BoxPage& page) {
    Extent extent;
    for (const BoxRow& row : page) {
        const Extent own = row_extent(row);
        extent = {std::max(extent.width, own.width), extent.height + own.height};
    }
    return extent;
}

void arrange_row(const BoxRow& row, Rect room) {
    std::vector<Span> widths;
    for (const Box& box : row) {
        widths.push_back({natural_extent(box).width, box.stretch_x});
    }
    stretch_to(room.width, widths);

    for (std::size_t i = 0; i < row.size(); ++i) {
        // A box that does not stretch keeps its natural height and is centred in the row: 20 in a
        // row of 30 starts 5 down.
        const int height = row[i].stretch_y ? room.height : natural_extent(row[i]).height;
        arrange(row[i], {room.x, room.y + (room.height - height) / 2, widths[i].length, height});
        room.x += widths[i].length;
    }
}

void arrange_page(const BoxPage& page, Rect room) {
    std::vector<Span> heights;
    for (const BoxRow& row : page) {
        // One box that stretches is enough to make its whole row stretch.
        heights.push_back({row_extent(row).height, std::ranges::any_of(row, &Box::stretch_y)});
    }
    stretch_to(room.height, heights);

    for (std::size_t i = 0; i < page.size(); ++i) {
        arrange_row(page[i], {room.x, room.y, room.width, heights[i].length});
        room.y += heights[i].length;
    }
}

}  // namespace

Extent natural_extent(const Box& box) {
    Extent extent = box.minimum;
    for (const BoxPage& page : box.pages) {
        // Padding counts towards the minimum, but the margin comes on top. With a minimum of 80 by
        // 20, a page of 90 by 10 and padding of 4 and 2 on each side, the box is 98 by 20 before
        // its margin.
        const Extent own = grown(page_extent(page), box.padding);
        extent = {std::max(extent.width, own.width), std::max(extent.height, own.height)};
    }
    return grown(extent, box.margin);
}

void arrange(const Box& box, Rect room) {
    // Room that is too small is enlarged, so the box may reach past what it was given.
    const Extent least = natural_extent(box);
    room.width = std::max(room.width, least.width);
    room.height = std::max(room.height, least.height);

    const Rect bounds = room.inset(box.margin);
    // A box is placed before its contents.
    if (box.place) box.place(bounds);
    for (const BoxPage& page : box.pages) {
        arrange_page(page, bounds.inset(box.padding));
    }
}

Rect confined(Rect rect, Rect area) {
    // The size is cut first, which keeps the upper bound of `clamp` from falling below the lower
    // one. In an area from 0 to 100, a width of 30 at 90 moves to 70.
    const int width = std::min(rect.width, area.width);
    const int height = std::min(rect.height, area.height);
    return {std::clamp(rect.x, area.x, area.right() - width), std::clamp(rect.y, area.y, area.bottom() - height), width,
            height};
}

int scrolled_to(Rect target, int position, int view_height) {
    // The outer `min` lets the top win when the target is taller than the view. A target at 300,
    // 40 high, in a view of 200 scrolls from 0 to 140.
    return std::min(target.y, std::max(position, target.bottom() - view_height));
}

}  // namespace kestrova::windows
