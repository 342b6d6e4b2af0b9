#include "platform/windows/keyboard/combination.h"

#include <gtest/gtest.h>

#include "tests/support/rows.h"

namespace kestrova::windows {
namespace {

TEST(Combination, IsReadInAnyOrderAndCaseAndWrittenInOne) {
    const struct {
        const char* text;
        Combination combination;
        const char* name;
    } cases[] = {
        {"ctrl+alt+1", {modifier::ctrl | modifier::alt, '1'}, "ctrl+alt+1"},
        {"F9", {0, 0x78}, "f9"},
        {" K + Right Shift+WIN + control",
         {modifier::ctrl | modifier::shift | modifier::windows, 'K'},
         "ctrl+shift+windows+k"},
        {"alt+left", {modifier::alt, 0x25}, "alt+left"},
        {"ctrl+Page Up", {modifier::ctrl, 0x21}, "ctrl+page up"},
        {"num 5", {0, 0x65}, "num 5"},
        {"escape", {0, 0x1B}, "esc"},
    };
    for (const auto& [text, combination, name] : each_row(cases)) {
        EXPECT_EQ(parse_combination(text), combination) << text;
        EXPECT_EQ(name_of(combination), name);
    }
}

TEST(Combination, NeedsExactlyOneKnownKey) {
    for (const char* text : {"", "ctrl", "ctrl+alt", "ctrl+", "a+b", "f25", "hyper+a", "key 16", "key 255", "鍵"}) {
        EXPECT_THROW(parse_combination(text), std::invalid_argument) << text;
    }
}

TEST(Combination, EveryKeyThatCanBeCapturedHasANameThatReadsBack) {
    int keys = 0;
    for (unsigned key = 0; key < 300; ++key) {
        if (!is_main_key(key)) continue;
        const Combination combination{key % 16, key};
        EXPECT_EQ(parse_combination(name_of(combination)), combination) << name_of(combination);
        ++keys;
    }
    EXPECT_GT(keys, 200);
}

}  // namespace
}  // namespace kestrova::windows
