#include "platform/windows/toolkit/top_window.h"

#include <algorithm>
#include <utility>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/dark_mode.h"
#include "platform/windows/toolkit/model/lengths.h"

namespace kestrova::windows {
namespace {

constexpr UINT_PTR timer_id = 1;
constexpr WORD program_icon_id = 1;

Rect work_area_of(HMONITOR monitor) {
    MONITORINFO info{.cbSize = sizeof info};
    GetMonitorInfoW(monitor, &info);
    return to_rect(info.rcWork);
}

Rect work_area_of(HWND window) {
    return work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

Rect outer_rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return to_rect(rect);
}

/// What a new window is centred on.
Rect anchor_for(HWND owner) {
    if (owner) return IsIconic(owner) ? work_area_of(owner) : outer_rect(owner);
    POINT pointer{};
    GetCursorPos(&pointer);
    return work_area_of(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY));
}

NativeWindow::Creation frame_for(const ui::WindowDefinition& definition, HWND owner) {
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (owner ? WS_POPUP : WS_MINIMIZEBOX);
    if (definition.resizable) style |= WS_THICKFRAME | (owner ? 0 : WS_MAXIMIZEBOX);
    // It starts on the monitor where it will be shown, so that it has that one's DPI.
    return {.text = widen(definition.title),
            .style = style,
            .extended_style = definition.keep_on_top ? DWORD{WS_EX_TOPMOST} : 0,
            .parent = owner,
            .bounds = anchor_for(owner).centred({200, 100})};
}

}  // namespace

TopWindow::TopWindow(const ui::WindowDefinition& definition, const Theme& theme, HWND owner, EventQueue& events)
    : NativeWindow(frame_for(definition, owner)),
      events_(events),
      resizable_(definition.resizable),
      panel_(hwnd(), definition.layout, theme, events),
      navigation_(hwnd(), panel_, scroller_, definition.modal) {
    match_title_bar(hwnd(), theme.colors.background);
    match_scroll_bars(hwnd(), theme.colors.background);
    load_icons(definition.icon);
    send(WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS));

    const Rect work_area = work_area_of(hwnd());
    move_into(work_area, anchor_for(owner).centred(fitting_extent(work_area)));
}

TopWindow::~TopWindow() {
    ShowWindow(hwnd(), SW_HIDE);
}

void TopWindow::show(bool activate) {
    // The inside is left out while the frame is mapped, or each control would be erased there and painted only after
    // all of them: drawn afterwards, each is erased inside its own paint.
    panel_.send(WM_SETREDRAW, FALSE);
    ShowWindow(hwnd(), activate ? SW_SHOW : SW_SHOWNA);
    if (activate) SetForegroundWindow(hwnd());
    panel_.send(WM_SETREDRAW, TRUE);
    RedrawWindow(panel_.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    panel_.paint_drawn_controls();
    RedrawWindow(panel_.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

void TopWindow::close_after(std::chrono::milliseconds delay) {
    const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, USER_TIMER_MAXIMUM);
    check(SetTimer(hwnd(), timer_id, static_cast<UINT>(milliseconds), nullptr));
}

void TopWindow::update(const std::string& key, const ui::Update& update) {
    if (!panel_.update(key, update) || IsIconic(hwnd())) return;

    // The window grows for a text that no longer fits, but keeps a height that the user chose.
    const Rect work_area = work_area_of(hwnd());
    const Extent needed = fitting_extent(work_area);
    const Rect now = outer_rect(hwnd());
    const Rect wanted{now.x, now.y, std::max(now.width, needed.width),
                      resizable_ ? now.height : std::max(now.height, needed.height)};
    if (wanted == now) {
        scroller_.fit();
    } else {
        move_into(work_area, wanted);
    }
}

Answer TopWindow::handle(const Message& message) {
    switch (message.id) {
        case WM_CLOSE:
            events_.close();
            if (on_close_) on_close_();
            return 0;
        case WM_SIZE:
            if (message.wparam != SIZE_MINIMIZED) scroller_.fit();
            return 0;
        case WM_GETMINMAXINFO:
            limit_tracking(message.data<MINMAXINFO>());
            return 0;
        case WM_DPICHANGED:
            change_dpi(HIWORD(message.wparam), message.data<RECT>());
            return 0;
        case WM_VSCROLL:
            scroller_.follow_bar(LOWORD(message.wparam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(message.wparam) == WA_INACTIVE) navigation_.remember_focus();
            return std::nullopt;
        case WM_SYSCOMMAND:
            // With no menu bar, Alt or F10 alone would start an unseen menu loop, in which no task of this thread runs.
            if ((message.wparam & 0xFFF0) == SC_KEYMENU && message.lparam == 0) return 0;
            // Minimizing takes the focus away before the window is told.
            navigation_.remember_focus();
            return std::nullopt;
        case WM_SETFOCUS:
            navigation_.restore_focus();
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(message.lparam) != HTCLIENT || !events_.reader_busy()) return std::nullopt;
            SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
            return TRUE;
        case WM_TIMER:
            if (message.wparam != timer_id) return std::nullopt;
            KillTimer(hwnd(), timer_id);
            return send(WM_CLOSE);
        default:
            return std::nullopt;
    }
}

void TopWindow::load_icons(const std::string& file) {
    for (const auto& [kind, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}}) {
        const int side = GetSystemMetricsForDpi(metric, panel_.metrics().dpi());
        HANDLE icon = LoadImageW(nullptr, widen(file).c_str(), IMAGE_ICON, side, side, LR_LOADFROMFILE);
        if (!icon)
            icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(program_icon_id), IMAGE_ICON, side, side, 0);
        icons_.emplace_back(static_cast<HICON>(icon));
        send(WM_SETICON, kind, icon);
    }
}

Extent TopWindow::fitting_extent(Rect work_area) const {
    const UINT dpi = panel_.metrics().dpi();
    const Extent inside = panel_.least_extent();
    RECT outside{0, 0, inside.width, inside.height};
    AdjustWindowRectExForDpi(&outside, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)), dpi);
    Extent extent = to_rect(outside).extent();
    if (resizable_ || extent.height > work_area.height) extent.width += GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    return {std::min(extent.width, work_area.width), std::min(extent.height, work_area.height)};
}

void TopWindow::move_into(Rect work_area, Rect bounds) {
    const auto [x, y, width, height] = confined(bounds, work_area);
    SetWindowPos(hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    scroller_.fit();
}

void TopWindow::change_dpi(UINT dpi, const RECT& suggested) {
    panel_.set_dpi(dpi);
    // Text does not grow in exact proportion, so the suggested size is only a start.
    const Rect work_area = work_area_of(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    const Extent needed = fitting_extent(work_area);
    const Rect bounds = to_rect(suggested);
    const int height = resizable_ ? std::min(bounds.height, work_area.height) : needed.height;
    SetWindowPos(hwnd(), nullptr, bounds.x, bounds.y, std::max(bounds.width, needed.width), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    scroller_.fit();
}

void TopWindow::limit_tracking(MINMAXINFO& limits) const {
    const Extent needed = fitting_extent(work_area_of(hwnd()));
    limits.ptMinTrackSize = {needed.width, std::min(needed.height, panel_.metrics().scale(lengths::least_view_height))};
}

}  // namespace kestrova::windows
