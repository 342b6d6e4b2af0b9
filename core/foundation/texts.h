#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrova {

/// One text in both languages. A name in braces is a placeholder, which the caller fills with `fmt::arg`.
struct TextEntry {
    std::string_view key;
    std::string_view zh_tw;
    std::string_view en_us;
};

/// The text table, in its order.
extern const std::span<const TextEntry> I18N;

/// Whether the table has this language. Case counts.
bool is_language(std::string_view lang);

/// The text of `key` in `lang`; when either is unknown, the fallback, or the key itself if that is empty.
std::string t(std::string_view lang, std::string_view key, std::string_view fallback = {});

}  // namespace kestrova
