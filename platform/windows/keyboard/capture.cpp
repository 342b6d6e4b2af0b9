#include "platform/windows/keyboard/capture.h"

#include "platform/windows/handles.h"

namespace kestrova::windows {
namespace {

/// The request to stop is polled. A std::stop_callback could wake us, but with MinGW's GCC 12 its destructor can miss
/// the end of a callback that is running, and then waits for ever.
constexpr DWORD stop_check_ms = 25;

struct Capture {
    std::optional<Combination> pressed;
    bool released = false;
};

/// A hook is given no context, but it runs on the thread that set it.
thread_local Capture capture;

unsigned held_modifiers() {
    const auto held = [](int key, unsigned bit) { return GetAsyncKeyState(key) < 0 ? bit : 0; };
    return held(VK_CONTROL, modifier::ctrl) | held(VK_MENU, modifier::alt) | held(VK_SHIFT, modifier::shift) |
           held(VK_LWIN, modifier::windows) | held(VK_RWIN, modifier::windows);
}

void note_key(const KBDLLHOOKSTRUCT& key) {
    if (key.flags & LLKHF_UP) {
        if (capture.pressed && capture.pressed->key == key.vkCode) capture.released = true;
    } else if (!capture.pressed && is_main_key(key.vkCode)) {
        capture.pressed = Combination{held_modifiers(), key.vkCode};
    }
}

LRESULT CALLBACK watch_keys(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) note_key(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam));
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

std::optional<Combination> capture_combination(const std::stop_token& stop) {
    capture = {};
    const Owner<HHOOK, UnhookWindowsHookEx> hook(
        check(SetWindowsHookExW(WH_KEYBOARD_LL, watch_keys, GetModuleHandleW(nullptr), 0)));

    while (!capture.released) {
        check(MsgWaitForMultipleObjects(0, nullptr, FALSE, stop_check_ms, QS_SENDMESSAGE) != WAIT_FAILED);
        if (stop.stop_requested()) return std::nullopt;
        // The hook is called while the thread looks for a message.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    return capture.pressed;
}

}  // namespace kestrova::windows
