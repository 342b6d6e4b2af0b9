#pragma once

// The toolkit's own lengths, in pixels at 96 dots per inch: each window scales them to its monitor.

namespace kestrova::windows::lengths {

/// Longer lines wrap, so that no text makes a window wider than a small screen.
constexpr int widest_text = 780;

/// A window can be made as short as this, or as all that it shows where that is less; what does not fit scrolls.
constexpr int least_view_height = 240;

/// What a line of scrolling moves: a wheel's notch moves the system's number of lines.
constexpr int scroll_line = 24;

/// Not a length: the choices that an open drop-down list shows at most; the rest scroll.
constexpr int open_list_rows = 12;

}  // namespace kestrova::windows::lengths
