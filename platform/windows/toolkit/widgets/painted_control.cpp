#include "platform/windows/toolkit/widgets/painted_control.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace kestrova::windows {
namespace {

/// After these a control repaints only what its standard look would have changed.
constexpr UINT changing_messages[] = {WM_SETFOCUS,  WM_KILLFOCUS, WM_ENABLE, WM_UPDATEUISTATE, WM_LBUTTONDOWN,
                                      WM_LBUTTONUP, WM_KEYDOWN,   WM_KEYUP,  BM_SETSTATE,      BM_SETCHECK};

}  // namespace

Answer PaintedControl::notified(const Message& message) {
    // A button also draws outside WM_PAINT, and asks first.
    if (message.id != WM_NOTIFY || message.data<NMHDR>().code != static_cast<UINT>(NM_CUSTOMDRAW)) return std::nullopt;
    paint_into(message.data<NMCUSTOMDRAW>().hdc);
    return CDRF_SKIPDEFAULT;
}

Answer PaintedControl::handle(const Message& message) {
    switch (message.id) {
        case WM_ERASEBKGND:
            return TRUE;
        case WM_NCPAINT:
            // With nothing outside its client area there is nothing to draw there, and the default handling would
            // still take a device context of the whole window: several round trips to Wine's server.
            if (!has_frame()) return 0;
            return std::nullopt;
        case WM_PAINT:
            Canvas::paint(hwnd(), background(), [this](Canvas& canvas) { paint(canvas); });
            return 0;
        case WM_PRINTCLIENT:
            paint_into(reinterpret_cast<HDC>(message.wparam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            set_hovered(message.id == WM_MOUSEMOVE);
            return std::nullopt;
    }
    if (std::ranges::count(changing_messages, message.id) == 0) return std::nullopt;
    const LRESULT result = standard(message);
    repaint();
    return result;
}

bool PaintedControl::paint_in_parent(HDC parent_context) {
    if (!IsWindowVisible(hwnd()) || has_frame()) return false;
    POINT origin{};
    MapWindowPoints(hwnd(), GetParent(hwnd()), &origin, 1);
    POINT before{};
    SetViewportOrgEx(parent_context, origin.x, origin.y, &before);
    paint_into(parent_context);
    SetViewportOrgEx(parent_context, before.x, before.y, nullptr);
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_NOCHILDREN);
    return true;
}

bool PaintedControl::has_frame() const {
    RECT window{}, client{};
    GetWindowRect(hwnd(), &window);
    GetClientRect(hwnd(), &client);
    return window.right - window.left != client.right || window.bottom - window.top != client.bottom;
}

bool PaintedControl::shows_focus() const {
    return focused() && !(send(WM_QUERYUISTATE) & UISF_HIDEFOCUS);
}

void PaintedControl::paint_into(HDC context) {
    Canvas::paint(context, client_rect(), background(), [this](Canvas& canvas) { paint(canvas); });
}

void PaintedControl::set_hovered(bool hovered) {
    if (std::exchange(hovered_, hovered) == hovered) return;
    repaint();
    TRACKMOUSEEVENT leaving{.cbSize = sizeof leaving, .dwFlags = TME_LEAVE, .hwndTrack = hwnd()};
    if (hovered) TrackMouseEvent(&leaving);
}

}  // namespace kestrova::windows
