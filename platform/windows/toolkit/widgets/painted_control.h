#pragma once

#include "platform/windows/toolkit/widgets/control.h"

namespace kestrova::windows {

/// A control that keeps its standard behaviour and is drawn by us, since visual styles ignore a program's colours.
class PaintedControl : public Control {
public:
    using Control::Control;

    Answer notified(const Message& message) override;

    /// Draws a shown control without a frame at its place in a device context of its parent that does not leave it
    /// out, and takes its pending paint away; false for any other, which paints itself as usual.
    bool paint_in_parent(HDC parent_context);

protected:
    /// Draws on the control's background.
    virtual void paint(Canvas& canvas) = 0;

    Answer handle(const Message& message) override;
    void repaint() { InvalidateRect(hwnd(), nullptr, FALSE); }

    bool hovered() const { return hovered_ && enabled(); }
    /// Windows shows the focus only once the keyboard has been used to move it.
    bool shows_focus() const;

private:
    /// Whether it has a border or scroll bars, which the system draws outside the client area.
    bool has_frame() const;
    void paint_into(HDC context);
    void set_hovered(bool hovered);

    bool hovered_ = false;
};

}  // namespace kestrova::windows
