#pragma once

// Plain operations on UTF-8 text.

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

bool is_valid_utf8(std::string_view text);

/// Remove white space in Unicode's sense, the ideographic space included.
std::string_view strip_left(std::string_view text);
std::string strip(std::string_view text);

/// Only the letters A to Z change.
std::string lower(std::string_view text);
std::string upper(std::string_view text);

bool contains(std::string_view text, std::string_view fragment);

/// Drops the text up to the end of the fragment's first occurrence. False, and nothing is dropped, when there is none.
inline bool skip_past(std::string_view& text, std::string_view fragment) {
    const std::size_t found = text.find(fragment);
    if (found == std::string_view::npos) return false;
    text.remove_prefix(found + fragment.size());
    return true;
}

inline constexpr std::string_view decimal_digits = "0123456789";

/// The longest beginning of the text that consists of the alphabet's characters.
std::string_view leading(std::string_view text, std::string_view alphabet);

/// Gives the text back. Throws std::invalid_argument for a NUL, at which Windows would cut it short.
std::string_view without_nul(std::string_view text);

/// True for one or more of the digits 0 to 9, and nothing else.
bool is_digits(std::string_view text);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

/// Always gives one piece more than there are separators.
std::vector<std::string> split(std::string_view text, std::string_view separator);

std::string join(const std::vector<std::string>& pieces, std::string_view separator);

}  // namespace kestrova
