#pragma once

// Between the program's UTF-8 texts and the C++ library's paths, for code that runs on the host alone: the simulated
// PC and the tests. The Windows program names its files by text, and links nothing of the library's file system.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/strings.h"

namespace kestrova {

/// Throws std::invalid_argument for a NUL, at which the system would cut the path short.
inline std::filesystem::path to_path(std::string_view text) {
    const std::string_view whole = without_nul(text);
    return std::u8string(whole.begin(), whole.end());
}

inline std::string to_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace kestrova
