#include "platform/windows/toolkit/native_window.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace kestrova::windows {
namespace {

const wchar_t* plain_window_class() {
    static constexpr wchar_t name[] = L"KestrovaWindow";
    const WNDCLASSW window_class{.lpfnWndProc = DefWindowProcW,
                                 .hInstance = GetModuleHandleW(nullptr),
                                 .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                 .lpszClassName = name};
    check(RegisterClassW(&window_class) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
    return name;
}

HWND create_window(const NativeWindow::Creation& creation) {
    const auto [x, y, width, height] = creation.bounds;
    return check(CreateWindowExW(creation.extended_style,
                                 creation.window_class ? creation.window_class : plain_window_class(),
                                 creation.text.c_str(), creation.style, x, y, width, height, creation.parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr));
}

/// The object of each window whose procedure is ours, from its handling up to its end: kept here rather than in
/// `GWLP_USERDATA`, whose every change is a round trip to Wine's server.
class Owners {
public:
    NativeWindow* find(HWND window) {
        const std::scoped_lock hold(lock_);
        const auto found = owners_.find(window);
        return found == owners_.end() ? nullptr : found->second;
    }
    void add(HWND window, NativeWindow* owner) {
        const std::scoped_lock hold(lock_);
        owners_[window] = owner;
    }
    void remove(HWND window) {
        const std::scoped_lock hold(lock_);
        owners_.erase(window);
    }

private:
    std::mutex lock_;
    std::unordered_map<HWND, NativeWindow*> owners_;
};

/// Never destroyed, since a window may be sent messages up to the process's end.
Owners& owners() {
    static auto* const owners = new Owners;
    return *owners;
}

}  // namespace

NativeWindow::NativeWindow(const Creation& creation) : window_(create_window(creation)) {}

Rect NativeWindow::client_rect() const {
    RECT rect{};
    GetClientRect(hwnd(), &rect);
    return to_rect(rect);
}

LRESULT NativeWindow::standard(const Message& message) {
    return CallWindowProcW(original_, hwnd(), message.id, message.wparam, message.lparam);
}

NativeWindow::Handling::Handling(NativeWindow& window, EventQueue& events) : window_(window), events_(events) {
    const HWND handle = window_.hwnd();
    if (!window_.original_) {
        owners().add(handle, &window_);
        const auto ours = reinterpret_cast<LONG_PTR>(&NativeWindow::procedure);
        window_.original_ = reinterpret_cast<WNDPROC>(check(SetWindowLongPtrW(handle, GWLP_WNDPROC, ours)));
    }
    window_.handling_ = this;
}

NativeWindow::Handling::~Handling() {
    window_.handling_ = nullptr;
    // Under a later subclasser ours stays in its chain and passes every message on.
    const HWND handle = window_.hwnd();
    if (GetWindowLongPtrW(handle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&NativeWindow::procedure)) return;
    SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(std::exchange(window_.original_, nullptr)));
    owners().remove(handle);
}

LRESULT CALLBACK NativeWindow::procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
    NativeWindow* const owner = owners().find(window);
    if (!owner) return DefWindowProcW(window, id, wparam, lparam);
    NativeWindow& self = *owner;
    const Message message{id, wparam, lparam};
    if (const Handling* handling = self.handling_) {
        try {
            if (const Answer answer = self.handle(message)) return *answer;
        } catch (...) {
            handling->events_.fail(std::current_exception());
        }
    }
    const LRESULT result = self.standard(message);
    // Its last message, which a later subclasser passed on to ours.
    if (id == WM_NCDESTROY) owners().remove(window);
    return result;
}

}  // namespace kestrova::windows
