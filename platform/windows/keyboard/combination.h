#pragma once

// Key combinations and their names.

#include <string>
#include <string_view>

namespace kestrova::windows {

/// The bits that RegisterHotKey gives them.
namespace modifier {
constexpr unsigned alt = 1, ctrl = 2, shift = 4, windows = 8;
}

struct Combination {
    unsigned modifiers = 0;
    /// A virtual-key code.
    unsigned key = 0;

    bool operator==(const Combination&) const = default;
};

/// Any modifiers and one other key, joined by "+" in any order and letter case. Throws for everything else.
Combination parse_combination(std::string_view text);

/// In lower case, and read back by `parse_combination` whatever the key.
std::string name_of(Combination combination);

/// Whether the code is that of a key other than a modifier.
bool is_main_key(unsigned key);

}  // namespace kestrova::windows
