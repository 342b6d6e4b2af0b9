#pragma once

#include <windows.h>

#include <string>

#include "platform/windows/errors.h"

namespace kestrova::windows {

/// Calls `fill(buffer, size)` with a growing buffer until the text fits, which it shows by answering a length below
/// the size. Zero with a last error is that error.
template <class Fill>
std::wstring fetch_text(Fill fill) {
    for (std::wstring text(MAX_PATH, L'\0');; text.resize(text.size() * 2)) {
        SetLastError(ERROR_SUCCESS);
        const std::size_t length = fill(text.data(), checked_size<DWORD>(text.size()));
        check(length > 0 || GetLastError() == ERROR_SUCCESS);
        if (length < text.size()) return text.substr(0, length);
    }
}

}  // namespace kestrova::windows
