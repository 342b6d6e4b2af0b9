#pragma once

// Works the real controls from outside, as a user or a screen reader does.

#include <gmock/gmock.h>
#include <windows.h>

#include <string>

#include "platform/windows/toolkit/toolkit.h"
#include "tests/support/eventually.h"

namespace kestrova::windows {

class ToolkitTest : public testing::Test {
protected:
    void open(ui::Layout layout, ui::WindowDefinition definition = {}) {
        definition.title = "Tested";
        definition.layout = std::move(layout);
        window = toolkit->open(definition);
        frame = shown_window(L"Tested");
    }

    static HWND shown_window(const wchar_t* title) {
        HWND found = nullptr;
        EXPECT_TRUE(eventually([&] { return IsWindowVisible(found = FindWindowW(nullptr, title)); }));
        return found;
    }

    static HWND control(HWND parent, const wchar_t* window_class, const wchar_t* text = nullptr) {
        const HWND found = FindWindowExW(GetWindow(parent, GW_CHILD), nullptr, window_class, text);
        EXPECT_NE(found, nullptr);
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
        ui::Event event = window->read();
        EXPECT_EQ(event.key, "mark");
        event.values.erase("mark");
        return event.values;
    }

    const std::unique_ptr<ui::Toolkit> toolkit = make_toolkit();
    std::unique_ptr<ui::Window> window;
    HWND frame = nullptr;
};

}  // namespace kestrova::windows
