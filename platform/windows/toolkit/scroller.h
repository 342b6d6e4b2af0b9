#pragma once

#include "platform/windows/toolkit/panel.h"

namespace kestrova::windows {

/// Fits a panel into its window, and scrolls it where the window is too low.
class Scroller {
public:
    Scroller(NativeWindow& window, Panel& panel) : window_(window), panel_(panel) {}

    /// After the window's size or the panel's needs have changed.
    void fit();

    /// Answers WM_VSCROLL.
    void follow_bar(int request);
    void turn_wheel(int delta);
    /// `target` is in the panel's coordinates.
    void reveal(Rect target);

private:
    void scroll_to(int position);
    int line_height() const;

    NativeWindow& window_;
    Panel& panel_;
};

/// Whether the window's own scroll bar can still move the way that the wheel is turned.
bool can_scroll(HWND window, int wheel_delta);

}  // namespace kestrova::windows
