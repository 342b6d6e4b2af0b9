#include "platform/windows/keyboard/hotkeys.h"

#include <gmock/gmock.h>

#include <tuple>
#include <vector>

namespace kestrova::windows {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// What reached the system's calls, as (window, id, modifiers, key) and (window, id). They are made on the hotkeys'
/// own thread, and each operation waits for them.
std::vector<std::tuple<HWND, int, UINT, UINT>> registered;
std::vector<std::tuple<HWND, int>> unregistered;

BOOL WINAPI record_registration(HWND window, int id, UINT modifiers, UINT key) {
    registered.emplace_back(window, id, modifiers, key);
    return TRUE;
}

BOOL WINAPI record_unregistration(HWND window, int id) {
    unregistered.emplace_back(window, id);
    return TRUE;
}

/// Never true of a null window, whose hotkeys crash Wine's server.
bool is_message_only(HWND window) {
    for (HWND found = nullptr; (found = FindWindowExW(HWND_MESSAGE, found, nullptr, nullptr));) {
        if (found == window) return true;
    }
    return false;
}

TEST(Hotkeys, RegisterEachCombinationOnceWithoutRepeatsOnAMessageOnlyWindowAndUnregisterEveryId) {
    struct Row {
        const char* combination;
        UINT modifiers, key;
    };
    const Row rows[] = {
        {"ctrl+alt+1", MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, '1'},
        {"f9", MOD_NOREPEAT, VK_F9},
        {"shift+windows+num plus", MOD_SHIFT | MOD_WIN | MOD_NOREPEAT, VK_ADD},
    };
    registered.clear();
    unregistered.clear();
    HWND window = nullptr;
    {
        Hotkeys hotkeys({.register_hotkey = &record_registration, .unregister_hotkey = &record_unregistration});
        for (const Row& row : rows) {
            hotkeys.add(parse_combination(row.combination), [] {});
        }
        // The first combination again, which keeps its registration.
        hotkeys.add(parse_combination("alt+ctrl+1"), [] {});
        ASSERT_EQ(registered.size(), std::size(rows));
        window = std::get<HWND>(registered.front());
        EXPECT_TRUE(is_message_only(window));

        std::vector<std::tuple<HWND, int, UINT, UINT>> expected;
        int id = 0;
        for (const Row& row : rows) {
            expected.emplace_back(window, id++, row.modifiers, row.key);
        }
        EXPECT_THAT(registered, ElementsAreArray(expected));
        EXPECT_THAT(unregistered, testing::IsEmpty());

        hotkeys.remove_all();
        EXPECT_THAT(unregistered, ElementsAre(std::tuple(window, 0), std::tuple(window, 1), std::tuple(window, 2)));
        hotkeys.add(parse_combination("f8"), [] {});
        EXPECT_EQ(registered.back(), std::tuple(window, 0, UINT{MOD_NOREPEAT}, UINT{VK_F8}));
    }
    // The end unregisters what is left.
    EXPECT_EQ(unregistered.back(), std::tuple(window, 0));
    EXPECT_EQ(unregistered.size(), std::size(rows) + 1);
}

}  // namespace
}  // namespace kestrova::windows
