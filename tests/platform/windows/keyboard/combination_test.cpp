#include "platform/windows/keyboard/combination.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support/fixture_files.h"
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

// A stored combination is a text, so each name is pinned as text: what every key is written as, and the key that each
// name, written or only read, stands for.
TEST(Combination, NamesEachKeyAsItsFixtureShows) {
    const auto read = [](std::string_view name) {
        const Combination combination = parse_combination(name);
        return fmt::format("{:#04x}{}", combination.key,
                           combination.modifiers ? fmt::format(" with modifiers {}", combination.modifiers) : "");
    };
    std::string text =
        "The name that each key is written as, and the key that the name is read as. Of the keys without a name of "
        "their own, written \"key\" and their code, only the first is shown:\n";
    for (unsigned key = 0; key <= 0xFF; ++key) {
        if (!is_main_key(key)) continue;
        const std::string name = name_of({0, key});
        if (name.starts_with("key ") && key != 1) continue;
        text += fmt::format("  {:#04x} \"{}\" -> {}\n", key, name, read(name));
    }
    text += "\nNames that are only read, and the modifiers beside the key \"a\":\n";
    for (const char* name : {"return", "escape", "del", "plus", "comma"}) {
        text += fmt::format("  \"{}\" -> {}\n", name, read(name));
    }
    for (const char* name : {"ctrl", "control", "left ctrl", "right ctrl", "alt", "left alt", "right alt", "shift",
                             "left shift", "right shift", "windows", "win", "left windows", "right win"}) {
        text += fmt::format("  \"{}+a\" -> {}\n", name, read(std::string(name) + "+a"));
    }
    expect_fixture("tests/platform/windows/keyboard/fixtures/key_names.txt", text);
}

}  // namespace
}  // namespace kestrova::windows
