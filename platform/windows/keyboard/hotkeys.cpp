#include "platform/windows/keyboard/hotkeys.h"

#include <algorithm>
#include <utility>

namespace kestrova::windows {

static_assert(modifier::alt == MOD_ALT && modifier::ctrl == MOD_CONTROL && modifier::shift == MOD_SHIFT &&
              modifier::windows == MOD_WIN);

Hotkeys::Hotkeys(HotkeyCalls calls)
    : calls_(calls), thread_([this](const MSG& message) { return take_press(message); }) {
    // Windows would take hotkeys without a window, but Wine crashes on them.
    thread_.call([this] {
        window_.reset(
            check(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)));
    });
}

Hotkeys::~Hotkeys() {
    thread_.post([this] {
        unregister_all();
        window_.reset();
    });
}

void Hotkeys::add(Combination combination, std::function<void()> callback) {
    thread_.call([&] {
        auto hotkey = std::ranges::find(hotkeys_, combination, &Hotkey::combination);
        if (hotkey == hotkeys_.end()) {
            const int id = checked_size<int>(hotkeys_.size());
            check(calls_.register_hotkey(window_.get(), id, combination.modifiers | MOD_NOREPEAT, combination.key));
            hotkey = hotkeys_.insert(hotkey, {.combination = combination});
        }
        hotkey->callbacks.push_back(std::make_shared<const std::function<void()>>(std::move(callback)));
    });
}

void Hotkeys::remove_all() {
    thread_.call([this] { unregister_all(); });
}

bool Hotkeys::take_press(const MSG& message) {
    if (message.message != WM_HOTKEY) return false;
    if (message.wParam >= hotkeys_.size()) return true;
    for (const auto& callback : hotkeys_[message.wParam].callbacks) {
        worker_.enqueue(callback);
    }
    return true;
}

void Hotkeys::unregister_all() {
    for (int id = 0; id < std::ssize(hotkeys_); ++id) {
        calls_.unregister_hotkey(window_.get(), id);
    }
    hotkeys_.clear();
    worker_.drop_waiting();
}

}  // namespace kestrova::windows
