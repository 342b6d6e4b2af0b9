#include "platform/windows/keyboard/combination.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/strings.h"

namespace kestrova::windows {
namespace {

struct KeyName {
    unsigned code;
    std::string_view name;
};

// In both tables the first name of a code is the one that is written; the others are only read.
constexpr KeyName modifier_names[] = {
    {modifier::ctrl, "ctrl"},       {modifier::alt, "alt"},      {modifier::shift, "shift"},
    {modifier::windows, "windows"}, {modifier::ctrl, "control"}, {modifier::windows, "win"},
};

// Punctuation is named after the US layout, so that a stored name stays the same key when the layout is switched.
constexpr KeyName key_names[] = {
    {0x08, "backspace"},
    {0x09, "tab"},
    {0x0C, "clear"},
    {0x0D, "enter"},
    {0x0D, "return"},
    {0x13, "pause"},
    {0x14, "caps lock"},
    {0x1B, "esc"},
    {0x1B, "escape"},
    {0x20, "space"},
    {0x21, "page up"},
    {0x22, "page down"},
    {0x23, "end"},
    {0x24, "home"},
    {0x25, "left"},
    {0x26, "up"},
    {0x27, "right"},
    {0x28, "down"},
    {0x2C, "print screen"},
    {0x2D, "insert"},
    {0x2E, "delete"},
    {0x2E, "del"},
    {0x5D, "menu"},
    {0x6A, "num *"},
    {0x6B, "num plus"},
    {0x6D, "num -"},
    {0x6E, "num ."},
    {0x6F, "num /"},
    {0x90, "num lock"},
    {0x91, "scroll lock"},
    {0xAD, "volume mute"},
    {0xAE, "volume down"},
    {0xAF, "volume up"},
    {0xB0, "next track"},
    {0xB1, "previous track"},
    {0xB2, "stop media"},
    {0xB3, "play/pause media"},
    {0xBA, ";"},
    {0xBB, "="},
    {0xBB, "plus"},
    {0xBC, ","},
    {0xBC, "comma"},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {0xC0, "`"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
};

constexpr unsigned last_key = 0xFE;

std::string name_of_key(unsigned key) {
    constexpr unsigned numpad_0 = 0x60, f1 = 0x70;
    if (key >= '0' && key <= '9') return std::to_string(key - '0');
    if (key >= 'A' && key <= 'Z') return {static_cast<char>(key - 'A' + 'a')};
    if (key >= numpad_0 && key < numpad_0 + 10) return "num " + std::to_string(key - numpad_0);
    if (key >= f1 && key < f1 + 24) return "f" + std::to_string(key - f1 + 1);
    const auto named = std::ranges::find(key_names, key, &KeyName::code);
    return named != std::end(key_names) ? std::string(named->name) : "key " + std::to_string(key);
}

/// 0 for a name that is no key's.
unsigned key_named(std::string_view name) {
    const auto named = std::ranges::find(key_names, name, &KeyName::name);
    if (named != std::end(key_names)) return named->code;
    for (unsigned key = 1; key <= last_key; ++key) {
        if (is_main_key(key) && name_of_key(key) == name) return key;
    }
    return 0;
}

/// 0 for a name that is no modifier's. The system's hotkeys do not tell the left one from the right one.
unsigned modifier_named(std::string_view name) {
    for (const std::string_view side : {"left ", "right "}) {
        if (name.starts_with(side)) name.remove_prefix(side.size());
    }
    const auto named = std::ranges::find(modifier_names, name, &KeyName::name);
    return named != std::end(modifier_names) ? named->code : 0;
}

}  // namespace

Combination parse_combination(std::string_view text) {
    const std::invalid_argument unknown("Unknown key combination: '" + std::string(text) + "'");
    Combination combination;
    for (const std::string& piece : split(lower(text), "+")) {
        const std::string name = strip(piece);
        if (const unsigned bit = modifier_named(name)) {
            combination.modifiers |= bit;
            continue;
        }
        const unsigned key = key_named(name);
        if (key == 0 || combination.key != 0) throw unknown;
        combination.key = key;
    }
    if (combination.key == 0) throw unknown;
    return combination;
}

std::string name_of(Combination combination) {
    std::string text;
    for (const auto& [bit, name] : modifier_names) {
        if (combination.modifiers & bit) text.append(name).append("+");
        combination.modifiers &= ~bit;
    }
    return text + name_of_key(combination.key);
}

bool is_main_key(unsigned key) {
    // Shift, Ctrl and Alt; the two Windows keys; Shift, Ctrl and Alt by side.
    const bool modifies = (key >= 0x10 && key <= 0x12) || key == 0x5B || key == 0x5C || (key >= 0xA0 && key <= 0xA5);
    return key >= 1 && key <= last_key && !modifies;
}

}  // namespace kestrova::windows
