#pragma once

// Works the real controls from outside, as a user or a screen reader does.

#include <gmock/gmock.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/windows/toolkit/toolkit.h"
#include "tests/platform/windows/deadline.h"
#include "tests/support/eventually.h"

namespace kestrova::windows {

inline HWND shown_window(const wchar_t* title) {
    HWND found = nullptr;
    EXPECT_TRUE(eventually([&] { return IsWindowVisible(found = FindWindowW(nullptr, title)); }))
        << "no window \"" << title << "\" was shown";
    return found;
}

/// How many pixels of each colour the window shows on the screen, inside its borders.
inline std::map<COLORREF, int> colors_on_screen(HWND target) {
    RECT area{};
    GetClientRect(target, &area);
    const HDC screen = GetDC(target);
    const HDC copy = CreateCompatibleDC(screen);
    const BITMAPINFO format{.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                                          .biWidth = area.right,
                                          .biHeight = -area.bottom,
                                          .biPlanes = 1,
                                          .biBitCount = 32,
                                          .biCompression = BI_RGB}};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ before = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, area.right, area.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::map<COLORREF, int> counts;
    const std::span pixels(static_cast<const std::uint32_t*>(bits), bits ? std::size_t(area.right * area.bottom) : 0);
    for (const std::uint32_t pixel : pixels) {
        ++counts[RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel))];
    }
    SelectObject(copy, before);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(target, screen);
    return counts;
}

/// Whether the window comes to show the colour on the screen, in more than a few pixels: a text in it, for one. Else
/// the colours that it shows most.
inline testing::AssertionResult shows_color(HWND target, COLORREF color) {
    constexpr int least_pixels = 8;
    const auto hex = [](COLORREF value) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(value), GetGValue(value), GetBValue(value));
        return std::string(text);
    };
    std::map<COLORREF, int> seen;
    const auto pixels = [&] { return seen.contains(color) ? seen.at(color) : 0; };
    if (eventually([&] { return (seen = colors_on_screen(target), pixels() >= least_pixels); }))
        return testing::AssertionSuccess();

    std::vector<std::pair<int, COLORREF>> most;
    for (const auto& [each, count] : seen) {
        most.emplace_back(count, each);
    }
    std::ranges::sort(most, std::greater());
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "in " << longest_wait.count() << " s the window showed " << pixels() << " pixels of " << hex(color)
            << "; its commonest colours:";
    for (const auto& [count, each] : most | std::views::take(6)) {
        failure << " " << hex(each) << " (" << count << ")";
    }
    return failure;
}

class ToolkitTest : public testing::Test {
protected:
    void open(ui::Layout layout, ui::WindowDefinition definition = {}) {
        definition.title = "Tested";
        definition.layout = std::move(layout);
        window = toolkit->open(definition);
        frame = shown_window(L"Tested");
    }

    /// The window's next event. Past the longest wait the test fails with what it awaited, and the read is ended: by
    /// cancelling a modal loop, such as a menu's, that may hold the windows' thread, and by posting an event. A read
    /// that outlasts even that ends the suite, which could otherwise only hang.
    ui::Event read_within(ui::Window& target, std::string_view awaited) const {
        auto event = std::async(std::launch::async, [&] { return target.read(); });
        const auto end = [&] {
            SendMessageTimeoutW(frame, WM_CANCELMODE, 0, 0, SMTO_NORMAL, 1000, nullptr);
            target.poster()("deadline passed", "");
        };
        return within(event, "an event: " + std::string(awaited), end, longest_wait);
    }

    /// Where there is none, the test fails at once, naming it.
    static HWND control(HWND parent, const wchar_t* window_class, const wchar_t* text = nullptr) {
        const HWND found = FindWindowExW(GetWindow(parent, GW_CHILD), nullptr, window_class, text);
        EXPECT_NE(found, nullptr) << "no control of the class " << window_class << " that reads \""
                                  << (text ? text : L"(any text)") << "\"";
        return found;
    }
    HWND control(const wchar_t* window_class, const wchar_t* text = nullptr) const {
        return control(frame, window_class, text);
    }

    static void click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
    static void press(HWND target, WPARAM key) { PostMessageW(target, WM_KEYDOWN, key, 1); }

    HWND focus() const {
        GUITHREADINFO info{.cbSize = sizeof info};
        GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info);
        return info.hwndFocus;
    }
    bool focus_reaches(HWND target) const {
        return eventually([&] { return focus() == target; });
    }

    static RECT rect_of(HWND target) {
        RECT rect{};
        GetWindowRect(target, &rect);
        return rect;
    }

    /// The values now, after checking that no event was waiting.
    ui::Values quiet_values() {
        window->poster()("mark", "");
        ui::Event event = read_within(*window, "the event just posted");
        EXPECT_EQ(event.key, "mark");
        event.values.erase("mark");
        return event.values;
    }

    const std::unique_ptr<ui::Toolkit> toolkit = make_toolkit();
    std::unique_ptr<ui::Window> window;
    HWND frame = nullptr;
};

}  // namespace kestrova::windows
