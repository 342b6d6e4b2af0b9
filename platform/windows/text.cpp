#include "platform/windows/text.h"

#include <windows.h>

#include "platform/strings.h"
#include "platform/windows/errors.h"

namespace kestrova::windows {
namespace {

std::optional<std::wstring> to_utf16(unsigned code_page, DWORD flags, std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    // No code page gives more units than it has bytes.
    std::wstring wide(bytes.size(), L'\0');
    const int size = checked_size<int>(bytes.size());
    const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), size);
    if (length == 0 && GetLastError() == ERROR_NO_UNICODE_TRANSLATION) return std::nullopt;
    wide.resize(static_cast<std::size_t>(check(length)));
    return wide;
}

std::string from_utf16(unsigned code_page, DWORD flags, std::wstring_view wide) {
    if (wide.empty()) return {};
    const auto convert = [&](char* out, int room) {
        return check(WideCharToMultiByte(code_page, flags, wide.data(), checked_size<int>(wide.size()), out, room,
                                         nullptr, nullptr));
    };
    const int size = convert(nullptr, 0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    convert(bytes.data(), size);
    return bytes;
}

/// Moves the first character of `bytes` to `text`, or drops one byte when they begin with none.
void take_character(unsigned code_page, std::string_view& bytes, std::string& text) {
    constexpr std::size_t longest_character = 4;
    for (std::size_t length = 1; length <= longest_character && length <= bytes.size(); ++length) {
        if (const auto character = decode(code_page, bytes.substr(0, length))) {
            text += *character;
            bytes.remove_prefix(length);
            return;
        }
    }
    bytes.remove_prefix(1);
}

}  // namespace

std::wstring widen(std::string_view text) {
    return to_utf16(CP_UTF8, 0, text).value();
}

std::string narrow(std::wstring_view text) {
    return from_utf16(CP_UTF8, 0, text);
}

std::wstring widen_whole(std::string_view text) {
    return widen(without_nul(text));
}

std::string encode(unsigned code_page, std::string_view text) {
    return from_utf16(code_page, WC_NO_BEST_FIT_CHARS, widen(text));
}

std::optional<std::string> decode(unsigned code_page, std::string_view bytes) {
    const auto wide = to_utf16(code_page, MB_ERR_INVALID_CHARS, bytes);
    return wide ? std::optional(narrow(*wide)) : std::nullopt;
}

std::string decode_dropping(unsigned code_page, std::string_view bytes) {
    if (auto whole = decode(code_page, bytes)) return std::move(*whole);
    std::string text;
    while (!bytes.empty()) {
        take_character(code_page, bytes, text);
    }
    return text;
}

}  // namespace kestrova::windows
