#pragma once

#include "platform/windows/toolkit/scroller.h"

namespace kestrova::windows {

/// Makes the focus, the keys and the wheel behave in a window as they do in a dialog box.
class Navigation {
public:
    /// In a dialog Escape closes the window, and Enter presses the first button of its last row of buttons.
    Navigation(HWND window, Panel& panel, Scroller& scroller, bool dialog);

    /// Sees an input message of the window before it is dispatched; true when it has dealt with it.
    bool take(MSG& message);

    /// As the window loses and regains the activation.
    void remember_focus();
    void restore_focus();

private:
    bool take_key(MSG& message);
    bool take_wheel(const MSG& message);
    Control* default_button() const;
    HWND first_focus() const;

    const HWND window_;
    Panel& panel_;
    Scroller& scroller_;
    const bool dialog_;
    HWND last_focus_ = nullptr;
};

}  // namespace kestrova::windows
