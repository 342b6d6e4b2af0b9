/*
 * Keeps a panel's place in step with the vertical scroll bar of its window. `fit` sets the bar's
 * range and the panel's size, and the bar, the wheel and `reveal` each work out a wanted position
 * that `scroll_to` limits and applies. The position is stored only in the system's scroll bar and
 * read from it for each request, in pixels from the panel's top.
 */
#include "platform/windows/toolkit/scroller.h"

#include <algorithm>

#include "platform/windows/toolkit/model/lengths.h"

namespace kestrova::windows {
namespace {

SCROLLINFO scroll_bar_of(HWND window) {
    SCROLLINFO bar{.cbSize = sizeof bar, .fMask = SIF_ALL};
    GetScrollInfo(window, SB_VERT, &bar);
    return bar;
}

int last_position(const SCROLLINFO& bar) {
    // `nMax` is itself part of the range, hence the 1. With `nMax` 999 and a page of 400 the last
    // position is 600, and a page larger than the range gives 0.
    return std::max(bar.nMax + 1 - static_cast<int>(bar.nPage), 0);
}

}  // namespace

void Scroller::fit() {
    const int view_height = window_.client_rect().height;
    const Extent least = panel_.least_extent();
    // Windows hides the bar when the page covers the whole range, which widens the client area.
    const SCROLLINFO range{.cbSize = sizeof range,
                           .fMask = SIF_RANGE | SIF_PAGE,
                           .nMax = least.height - 1,
                           .nPage = static_cast<UINT>(view_height)};
    SetScrollInfo(window_.hwnd(), SB_VERT, &range, TRUE);

    // The width is asked only now, as the bar may have come or gone.
    panel_.resize({std::max(window_.client_rect().width, least.width), std::max(view_height, least.height)});
    // A shorter range may have pulled the position back, and the panel has to follow.
    scroll_to(scroll_bar_of(window_.hwnd()).nPos);
}

void Scroller::follow_bar(int request) {
    const SCROLLINFO bar = scroll_bar_of(window_.hwnd());
    const int page = static_cast<int>(bar.nPage);
    switch (request) {
        case SB_LINEUP:
            return scroll_to(bar.nPos - line_height());
        case SB_LINEDOWN:
            return scroll_to(bar.nPos + line_height());
        case SB_PAGEUP:
            return scroll_to(bar.nPos - page);
        case SB_PAGEDOWN:
            return scroll_to(bar.nPos + page);
        case SB_TOP:
            return scroll_to(0);
        case SB_BOTTOM:
            // Lies beyond the last position, and `scroll_to` brings it back.
            return scroll_to(bar.nMax);
        case SB_THUMBTRACK:
            return scroll_to(bar.nTrackPos);
    }
}

void Scroller::turn_wheel(int delta) {
    const SCROLLINFO bar = scroll_bar_of(window_.hwnd());
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The setting for a page at a time is the largest UINT, so the product needs 64 bits and is
    // cut to one page. With 3 lines of 20 pixels, a delta of 120 scrolls up by 60 and one of -60
    // down by 30.
    const auto notch = std::min<long long>(static_cast<long long>(lines) * line_height(), bar.nPage);
    scroll_to(bar.nPos - MulDiv(delta, static_cast<int>(notch), WHEEL_DELTA));
}

void Scroller::reveal(Rect target) {
    const int position = scroll_bar_of(window_.hwnd()).nPos;
    // The negative inset leaves half a line of room around the target.
    scroll_to(scrolled_to(target.inset(-line_height() / 2), position, window_.client_rect().height));
}

void Scroller::scroll_to(int position) {
    // Limiting happens here, so callers may pass positions beyond either end.
    position = std::clamp(position, 0, last_position(scroll_bar_of(window_.hwnd())));
    SetScrollPos(window_.hwnd(), SB_VERT, position, TRUE);
    SetWindowPos(panel_.hwnd(), nullptr, 0, -position, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Scroller::line_height() const {
    return panel_.metrics().scale(lengths::scroll_line);
}

bool can_scroll(HWND window, int wheel_delta) {
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL)) return false;
    const SCROLLINFO bar = scroll_bar_of(window);
    // A positive delta turns the wheel away from the user, which scrolls up.
    return wheel_delta > 0 ? bar.nPos > 0 : bar.nPos < last_position(bar);
}

}  // namespace kestrova::windows
