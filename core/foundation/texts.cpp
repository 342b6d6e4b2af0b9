#include "core/foundation/texts.h"

#include <algorithm>

namespace kestrova {

bool is_language(std::string_view lang) {
    return lang == "zh-TW" || lang == "en-US";
}

std::string t(std::string_view lang, std::string_view key, std::string_view fallback) {
    const auto entry = std::ranges::find(I18N, key, &TextEntry::key);
    if (entry == I18N.end() || !is_language(lang)) return std::string(fallback.empty() ? key : fallback);
    return std::string(lang == "zh-TW" ? entry->zh_tw : entry->en_us);
}

}  // namespace kestrova
