// The baseline of the desktop figures: an empty Win32 window, in the colour whose first showing is timed.

#include <windows.h>

namespace {

LRESULT CALLBACK handle_message(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, first, second);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const WNDCLASSW kind{.lpfnWndProc = handle_message,
                         .hInstance = instance,
                         .hbrBackground = CreateSolidBrush(RGB(0x45, 0x71, 0xec)),
                         .lpszClassName = L"Bare"};
    RegisterClassW(&kind);
    CreateWindowW(kind.lpszClassName, L"Bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 60, 720, 940, nullptr, nullptr,
                  instance, nullptr);
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
        DispatchMessageW(&message);
    }
    return 0;
}
