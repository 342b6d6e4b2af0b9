#include "platform/windows/errors.h"

#include <windows.h>

#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

SystemError::Kind kind_of(std::uint32_t code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return SystemError::Kind::missing;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return SystemError::Kind::refused;
        case ERROR_TIMEOUT:
            return SystemError::Kind::timed_out;
        default:
            return SystemError::Kind::other;
    }
}

}  // namespace

std::string system_text(std::uint32_t code) {
    constexpr DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                            FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const Owner<HLOCAL, LocalFree> owner(buffer);
    if (length == 0) return "Unknown error";
    const std::wstring_view text(buffer, length);
    return narrow(text.substr(0, text.find_last_not_of(L" .\r\n") + 1));
}

SystemError error_of(std::uint32_t code) {
    return {kind_of(code), code, system_text(code)};
}

void throw_error(std::uint32_t code) {
    throw error_of(code);
}

void throw_last_error() {
    throw_error(GetLastError());
}

void check_status(long status) {
    if (status != ERROR_SUCCESS) throw_error(static_cast<std::uint32_t>(status));
}

}  // namespace kestrova::windows
