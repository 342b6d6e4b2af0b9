#include "platform/windows/console.h"

#include <windows.h>

#include "platform/strings.h"
#include "platform/windows/errors.h"
#include "platform/windows/text.h"

namespace kestrova::windows {

void Console::print(std::string_view line) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
    const std::string text = replace_all(line, "\n", "\r\n") + "\r\n";
    const std::scoped_lock lock(mutex_);
    DWORD written = 0;
    if (DWORD mode = 0; GetConsoleMode(output, &mode)) {
        const std::wstring wide = widen(text);
        WriteConsoleW(output, wide.data(), checked_size<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(output, text.data(), checked_size<DWORD>(text.size()), &written, nullptr);
    }
}

}  // namespace kestrova::windows
