#pragma once

// Code page 950, in which the simulated PC's tools print.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova::simulated {

/// A character that the code page lacks becomes "?".
std::string to_code_page(std::string_view text);

/// Nothing unless every byte decodes.
std::optional<std::string> from_code_page(std::string_view bytes);

/// Drops the bytes that do not decode.
std::string from_code_page_dropping(std::string_view bytes);

}  // namespace kestrova::simulated
