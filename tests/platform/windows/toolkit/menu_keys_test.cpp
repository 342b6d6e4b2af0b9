#include "tests/platform/windows/toolkit/fixture.h"

#include <commctrl.h>

#include <initializer_list>

namespace kestrova::windows {
namespace {

TEST_F(ToolkitTest, TasksStillRunAfterALoneAltOrF10) {
    // Either key alone asks for the menu: a window without a menu bar would wait in a menu loop that no task leaves.
    for (const BYTE key : std::initializer_list<BYTE>{VK_MENU, VK_F10}) {
        SCOPED_TRACE(key == VK_MENU ? "Alt" : "F10");
        window.reset();
        open({{ui::Input{.key = "input"}}});
        ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == frame; })) << "the window was not in front";
        ASSERT_TRUE(focus_reaches(control(WC_EDITW)));
        keybd_event(key, 0, 0, 0);
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
        window->poster()("task", "");
        EXPECT_EQ(read_within(*window, "the event posted after the key").key, "task");
    }
}

}  // namespace
}  // namespace kestrova::windows
