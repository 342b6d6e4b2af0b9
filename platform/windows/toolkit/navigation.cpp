/*
 * Filters a window's keyboard and wheel messages before their normal dispatch, and keeps track of
 * its focus. `take` sorts messages into keys and wheel turns, and its result tells whether the
 * message is used up. Keys answer dialogs or move the focus, with the scroller following, while
 * the wheel goes to the control under the pointer or to the scroller. `remember_focus` stores the
 * focus that `restore_focus` later gives back.
 */
#include "platform/windows/toolkit/navigation.h"

#include <windowsx.h>

namespace kestrova::windows {

using Role = Control::Role;

Navigation::Navigation(HWND window, Panel& panel, Scroller& scroller, bool dialog)
    : window_(window), panel_(panel), scroller_(scroller), dialog_(dialog) {}

bool Navigation::take(MSG& message) {
    const Control* focus = panel_.control_of(GetFocus());
    // An open list needs the arrows, Enter, Escape and the wheel for itself.
    if (focus && focus->role() == Role::open_list) return false;
    if (message.message == WM_MOUSEWHEEL) return take_wheel(message);
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && take_key(message);
}

void Navigation::remember_focus() {
    // Focus in another window, or nowhere, does not overwrite the one remembered.
    if (IsChild(window_, GetFocus())) last_focus_ = GetFocus();
}

void Navigation::restore_focus() {
    if (!last_focus_ || !IsWindowEnabled(last_focus_)) {
        last_focus_ = first_focus();
        // Typing replaces the text of an input, as it does after Tab.
        if (SendMessageW(last_focus_, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(last_focus_, EM_SETSEL, 0, -1);
    }
    SetFocus(last_focus_);
}

bool Navigation::take_key(MSG& message) {
    Control* focus = panel_.control_of(GetFocus());
    const bool pressed = message.message == WM_KEYDOWN;
    // In an editor Enter is left to the control, as it is part of the text.
    const bool enter = pressed && message.wParam == VK_RETURN && !(focus && focus->role() == Role::editor);
    const bool escape = pressed && message.wParam == VK_ESCAPE;
    if (enter || escape) {
        // A key that is held down would answer one window after another.
        if (HIWORD(message.lParam) & KF_REPEAT) return true;
        // Posted rather than sent, so that the window does not close while this message is still
        // being handled.
        if (escape && dialog_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (enter && focus) {
            // A focused button answers for itself; from any other control Enter presses the
            // default button, if there is one.
            if (Control* button = focus->role() == Role::button ? focus : default_button()) button->send(BM_CLICK);
        }
        return true;
    }

    if (pressed && message.wParam == VK_TAB) {
        // Windows can hide focus rectangles until the keyboard is used; this shows them from the
        // first Tab on.
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    }
    // This also translates and dispatches the message when it returns true, so it must not be
    // dispatched again.
    const bool taken = IsDialogMessageW(window_, &message);
    Control* next = panel_.control_of(GetFocus());
    // Only a change of focus scrolls, so typing in a control that is partly out of view does not
    // move the page.
    if (next && next != focus) scroller_.reveal(next->bounds());
    return taken;
}

bool Navigation::take_wheel(const MSG& message) {
    // The wheel only ever scrolls: a slider or a drop-down list that passes under the pointer keeps its value.
    const int delta = GET_WHEEL_DELTA_WPARAM(message.wParam);
    const Control* pointed_at =
        panel_.control_of(WindowFromPoint({GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)}));
    // Sent straight to the control's procedure, so the message does not come back through `take`.
    if (pointed_at && can_scroll(pointed_at->hwnd(), delta)) {
        pointed_at->send(WM_MOUSEWHEEL, message.wParam, message.lParam);
    } else {
        scroller_.turn_wheel(delta);
    }
    return true;
}

Control* Navigation::default_button() const {
    if (!dialog_) return nullptr;
    Control* button = nullptr;
    for (Control* control : panel_.controls()) {
        // Finds the first button of the lowest row. A later one wins only if it starts at or below
        // the bottom of the current choice: with a button from 100 to 124, a neighbour at 100
        // loses and one at 140 wins.
        if (control->role() == Role::button && (!button || control->bounds().y >= button->bounds().bottom()))
            button = control;
    }
    return button;
}

HWND Navigation::first_focus() const {
    for (const Control* control : panel_.controls()) {
        const auto style = GetWindowLongPtrW(control->hwnd(), GWL_STYLE);
        // Compares three bits at once: tab stop and visible must be set, disabled must not.
        const bool reachable = (style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE);
        if (reachable && control->role() != Role::viewer) return control->hwnd();
    }
    // With nothing to focus, the panel takes it, so that keys still reach this window.
    return panel_.hwnd();
}

}  // namespace kestrova::windows
