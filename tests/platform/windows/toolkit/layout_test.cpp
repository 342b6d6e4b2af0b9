/*
 * Checks the arithmetic of boxes, window placement and scrolling on plain numbers, with no window
 * open. A LayoutTest wraps boxes with named, measures the tree with natural_extent and lays it out
 * with arrange, whose callbacks fill placed for the comparisons. The Placement tests call their
 * functions directly.
 */
#include "platform/windows/toolkit/model/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/rows.h"

namespace kestrova::windows {

// GoogleTest finds this by argument-dependent lookup, which passes over a nested unnamed
// namespace, so it has to stand outside the one below.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.width << 'x' << rect.height << " at " << rect.x << ',' << rect.y;
}

namespace {

class LayoutTest : public testing::Test {
protected:
    Box named(const std::string& name, Box box) {
        // The callback holds this, so a box must not be arranged after its fixture is gone. A
        // second arrange overwrites the bounds of the first.
        box.place = [this, name](Rect bounds) { placed[name] = bounds; };
        return box;
    }

    std::map<std::string, Rect> placed;
};

TEST_F(LayoutTest, RowsStackAndTheirElementsAreCentredInHeight) {
    const Box root{.pages = {{{named("label", {.minimum = {40, 10}, .margin = all_round(2, 1)}),
                               named("input", {.minimum = {60, 30}})},
                              {named("button", {.minimum = {50, 20}})}}},
                   .padding = all_round(6, 4)};
    // Width 6 + (2 + 40 + 2) + 60 + 6 = 116, height 4 + 30 + 20 + 4 = 58.
    EXPECT_EQ(natural_extent(root), (Extent{116, 58}));

    // Too little room clips nothing.
    arrange(root, {0, 0, 10, 10});
    // With its margins the label is 12 high in a row of 30: 4 + (30 - 12) / 2 + 1 = 14.
    EXPECT_EQ(placed["label"], (Rect{8, 14, 40, 10}));
    EXPECT_EQ(placed["input"], (Rect{50, 4, 60, 30}));
    EXPECT_EQ(placed["button"], (Rect{6, 34, 50, 20}));
}

TEST_F(LayoutTest, SpareWidthEvensOutTheStretchingBoxesAndFillsTheRow) {
    const Box root{
        .pages = {{{named("narrow", {.minimum = {10, 5}, .stretch_x = true}), named("fixed", {.minimum = {20, 5}}),
                    named("wide", {.minimum = {100, 5}, .stretch_x = true})}}}};
    // At 170 the fixed box leaves 150, and the narrow one takes all 40 spare pixels, still being
    // below 100. At 321 the two share 301, and the odd pixel goes to the first.
    for (const auto& [total, narrow, wide] : each_row({std::tuple{130, 10, 100}, {170, 50, 100}, {321, 151, 150}})) {
        arrange(root, {0, 0, total, 5});
        EXPECT_EQ(placed["narrow"], (Rect{0, 0, narrow, 5}));
        EXPECT_EQ(placed["fixed"], (Rect{narrow, 0, 20, 5}));
        EXPECT_EQ(placed["wide"], (Rect{total - wide, 0, wide, 5}));
    }
}

TEST_F(LayoutTest, TabsFitTheirLargestPageAndSpareHeightGoesToTheOutput) {
    const Box tabs{.stretch_x = true,
                   .pages = {{{named("wide", {.minimum = {200, 10}, .stretch_x = true})}},
                             {{named("tall", {.minimum = {20, 80}})}}},
                   .padding = {0, 25, 0, 0}};
    const Box root{.pages = {{{named("tabs", tabs)}, {named("output", {.minimum = {50, 40}, .stretch_y = true})}}}};
    // The pages lie over one another, so the larger size counts each way: 25 + 80 = 105 for the
    // tabs, and 40 more for the output.
    EXPECT_EQ(natural_extent(root), (Extent{200, 145}));

    arrange(root, {0, 0, 300, 200});
    EXPECT_EQ(placed["tabs"], (Rect{0, 0, 300, 105}));
    EXPECT_EQ(placed["wide"], (Rect{0, 25, 300, 10}));
    EXPECT_EQ(placed["tall"], (Rect{0, 25, 20, 80}));
    EXPECT_EQ(placed["output"], (Rect{0, 105, 50, 95}));
}

TEST(Placement, AWindowIsKeptInsideTheWorkArea) {
    const Rect left_monitor{-1366, 0, 1366, 728};
    // Centred, x is -1366 + (1366 - 800) / 2 = -1083; the height is cut to 728.
    EXPECT_EQ(confined(left_monitor.centred({800, 1000}), left_monitor), (Rect{-1083, 0, 800, 728}));
    EXPECT_EQ(confined({-100, 700, 300, 200}, left_monitor), (Rect{-300, 528, 300, 200}));
}

TEST(Placement, ScrollingMovesNoFurtherThanItMust) {
    EXPECT_EQ(scrolled_to({0, 150, 9, 20}, 100, 300), 100);
    EXPECT_EQ(scrolled_to({0, 50, 9, 20}, 100, 300), 50);
    // The bottom edge decides: 520 - 300 = 220.
    EXPECT_EQ(scrolled_to({0, 500, 9, 20}, 100, 300), 220);
    // Taller than the view of 300, so its top is shown.
    EXPECT_EQ(scrolled_to({0, 500, 9, 900}, 100, 300), 500);
}

}  // namespace
}  // namespace kestrova::windows
