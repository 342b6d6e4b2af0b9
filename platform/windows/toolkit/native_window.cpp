#include "platform/windows/toolkit/native_window.h"

#include <commctrl.h>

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

}  // namespace

NativeWindow::NativeWindow(const Creation& creation) : window_(create_window(creation)) {}

Rect NativeWindow::client_rect() const {
    RECT rect{};
    GetClientRect(hwnd(), &rect);
    return to_rect(rect);
}

LRESULT NativeWindow::standard(const Message& message) {
    return DefSubclassProc(hwnd(), message.id, message.wparam, message.lparam);
}

NativeWindow::Handling::Handling(NativeWindow& window, EventQueue& events) : window_(window), events_(events) {
    check(SetWindowSubclass(window_.hwnd(), procedure, 0, reinterpret_cast<DWORD_PTR>(this)));
}

NativeWindow::Handling::~Handling() {
    RemoveWindowSubclass(window_.hwnd(), procedure, 0);
}

LRESULT CALLBACK NativeWindow::Handling::procedure(HWND, UINT id, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                                   DWORD_PTR self) {
    const auto& handling = *reinterpret_cast<Handling*>(self);
    const Message message{id, wparam, lparam};
    try {
        if (const Answer answer = handling.window_.handle(message)) return *answer;
    } catch (...) {
        handling.events_.fail(std::current_exception());
    }
    return handling.window_.standard(message);
}

}  // namespace kestrova::windows
