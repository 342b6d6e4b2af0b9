#include "platform/windows/keyboard/keyboard.h"

#include <gmock/gmock.h>
#include <windows.h>

#include <atomic>
#include <future>
#include <ranges>
#include <string_view>
#include <utility>

#include "platform/error.h"
#include "platform/synchronized.h"
#include "tests/platform/windows/deadline.h"
#include "tests/support/eventually.h"

namespace kestrova::windows {
namespace {

using namespace std::chrono_literals;

void press(std::initializer_list<BYTE> keys) {
    for (const BYTE key : keys) {
        keybd_event(key, 0, 0, 0);
    }
    for (const BYTE key : std::views::reverse(keys)) {
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    }
}

class KeyboardTest : public testing::Test {
protected:
    void bind(const std::string& combination) {
        keyboard->add_hotkey(combination, [this, combination] { *fired.lock() += combination + ";"; });
    }
    bool has_fired(const std::string& expected) {
        return eventually([&] { return fired.get() == expected; });
    }

    Synchronized<std::string> fired;
    std::unique_ptr<Keyboard> keyboard = make_keyboard();
};

TEST_F(KeyboardTest, OnlyTheBoundCombinationsFireAndOnlyUntilTheyAreRemoved) {
    bind("ctrl+alt+1");
    bind("f9");
    press({VK_CONTROL, '1'});
    press({VK_CONTROL, VK_MENU, '1'});
    press({VK_F9});
    ASSERT_TRUE(has_fired("ctrl+alt+1;f9;")) << fired.get();

    keyboard->remove_all_hotkeys();
    bind("f8");
    press({VK_F9});
    press({VK_F8});
    EXPECT_TRUE(has_fired("ctrl+alt+1;f9;f8;")) << fired.get();
}

TEST_F(KeyboardTest, ATakenCombinationIsRefusedUntilItsHolderEnds) {
    auto other = make_keyboard();
    other->add_hotkey("f9", [] {});
    EXPECT_THROW(bind("f9"), SystemError);
    other.reset();
    bind("f9");
    press({VK_F9});
    EXPECT_TRUE(has_fired("f9;"));
}

TEST_F(KeyboardTest, ACombinationThatIsBoundTwiceRunsBothInOrder) {
    bind("ctrl+alt+1");
    bind("f9");
    bind("alt+ctrl+1");
    press({VK_CONTROL, VK_MENU, '1'});
    EXPECT_TRUE(has_fired("ctrl+alt+1;alt+ctrl+1;")) << fired.get();
}

TEST_F(KeyboardTest, AFailingCallbackDoesNotStopTheNext) {
    keyboard->add_hotkey("f7", [] { throw std::runtime_error("as the test intends"); });
    bind("f8");
    press({VK_F7});
    press({VK_F8});
    EXPECT_TRUE(has_fired("f8;"));
}

TEST_F(KeyboardTest, OnlyTheEndWaitsForARunningCallback) {
    std::promise<void> finish;
    const std::shared_future<void> finished = finish.get_future().share();
    keyboard->add_hotkey("f9", [this, finished] {
        fired.set("running");
        if (finished.wait_for(answer_wait) != std::future_status::ready) {
            ADD_FAILURE() << "the callback waited " << answer_wait.count() << " s in vain to be let finish";
        }
    });
    press({VK_F9});
    ASSERT_TRUE(has_fired("running"));
    keyboard->remove_all_hotkeys();
    bind("f9");

    auto ended = std::async(std::launch::async, [&] { keyboard.reset(); });
    EXPECT_EQ(ended.wait_for(200ms), std::future_status::timeout);
    finish.set_value();
    within(ended, "the end of the keyboard once its callback had finished");
}

TEST_F(KeyboardTest, ACapturedCombinationCanBeBound) {
    std::stop_source stop;
    auto captured = std::async(std::launch::async, [&] { return keyboard->read_hotkey(stop.get_token()); });
    const bool ended = eventually([&] {
        press({VK_LCONTROL, VK_LSHIFT, VK_OEM_COMMA});
        return captured.wait_for(50ms) == std::future_status::ready;
    });
    stop.request_stop();
    const std::string name = within(captured, "the capture to end").value_or("");
    ASSERT_TRUE(ended) << "nothing was captured";
    ASSERT_EQ(name, "ctrl+shift+,");

    bind(name);
    press({VK_LCONTROL, VK_LSHIFT, VK_OEM_COMMA});
    EXPECT_TRUE(has_fired(name + ";"));
}

TEST_F(KeyboardTest, EveryModifierKeyIsCapturedAsItself) {
    // Either key of a pair is stored under the one name that a hotkey binds to.
    const std::pair<BYTE, std::string_view> modifiers[] = {
        {VK_LCONTROL, "ctrl"}, {VK_RCONTROL, "ctrl"}, {VK_LMENU, "alt"},    {VK_RMENU, "alt"},
        {VK_LSHIFT, "shift"},  {VK_RSHIFT, "shift"},  {VK_LWIN, "windows"}, {VK_RWIN, "windows"},
    };
    for (const auto& [key, name] : modifiers) {
        SCOPED_TRACE(name);
        std::stop_source stop;
        auto captured = std::async(std::launch::async, [&] { return keyboard->read_hotkey(stop.get_token()); });
        const bool ended = eventually([&] {
            press({key, '1'});
            return captured.wait_for(50ms) == std::future_status::ready;
        });
        stop.request_stop();
        const std::optional<std::string> captured_name = within(captured, "the capture to end");
        ASSERT_TRUE(ended) << "nothing was captured";
        EXPECT_EQ(captured_name, std::string(name) + "+1") << "key " << int{key};
    }
}

TEST_F(KeyboardTest, ACaptureWaitsThroughModifiersAndEndsOnRequest) {
    std::stop_source stop;
    auto captured = std::async(std::launch::async, [&] { return keyboard->read_hotkey(stop.get_token()); });
    for (int round = 0; round < 3; ++round) {
        press({VK_LCONTROL, VK_LSHIFT});
        EXPECT_EQ(captured.wait_for(50ms), std::future_status::timeout);
    }
    stop.request_stop();
    EXPECT_EQ(within(captured, "the capture to end on request"), std::nullopt);
}

TEST_F(KeyboardTest, ARequestToStopIsNeverMissed) {
    for (int round = 0; round < 100; ++round) {
        std::stop_source stop;
        auto captured = std::async(std::launch::async, [&] { return keyboard->read_hotkey(stop.get_token()); });
        captured.wait_for(5ms);
        stop.request_stop();
        ASSERT_EQ(within(captured, "the capture to end on request"), std::nullopt);
    }
}

}  // namespace
}  // namespace kestrova::windows
