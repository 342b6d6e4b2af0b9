#pragma once

// Between the program's UTF-8, the UTF-16 of Windows, and code pages.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova::windows {

/// What is not well-formed becomes U+FFFD.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

/// For a name, path or argument. Throws std::invalid_argument for a NUL, at which Windows would cut the text short.
std::wstring widen_whole(std::string_view text);

/// A character that the code page lacks becomes "?". Not for UTF-8.
std::string encode(unsigned code_page, std::string_view text);

/// Nothing unless every byte decodes.
std::optional<std::string> decode(unsigned code_page, std::string_view bytes);

/// Drops the bytes that do not decode.
std::string decode_dropping(unsigned code_page, std::string_view bytes);

}  // namespace kestrova::windows
