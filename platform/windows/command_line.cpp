#include "platform/windows/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <string_view>

#include "platform/strings.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

std::string quoted_word(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == word.npos) return word;
    // Backslashes count only before a quote, the closing one included; there each is doubled.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '"') quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    return quoted.append(backslashes, '\\') + '"';
}

bool has_arguments(std::wstring_view line) {
    // The program's name ends at the quote that closes it, or else at the first blank, as the shell splits it.
    const bool quoted = line.starts_with(L'"');
    const std::size_t end = quoted ? line.find(L'"', 1) : line.find_first_of(L" \t");
    if (end == line.npos) return false;
    return line.find_first_not_of(L" \t", end + (quoted ? 1 : 0)) != line.npos;
}

}  // namespace

std::string command_line(const Words& words) {
    Words quoted;
    for (const std::string& word : words) {
        quoted.push_back(quoted_word(word));
    }
    return join(quoted, " ");
}

Words own_arguments() {
    // The shell's library, which splits the line, is loaded only when there is something to split.
    const wchar_t* const line = GetCommandLineW();
    if (!has_arguments(line)) return {};
    const auto split = system_function<decltype(CommandLineToArgvW)>(L"shell32.dll", "CommandLineToArgvW");
    int count = 0;
    const Owner<wchar_t**, LocalFree> words(check(split(line, &count)));
    Words arguments;
    for (int index = 1; index < count; ++index) {
        arguments.push_back(narrow(words.get()[index]));
    }
    return arguments;
}

}  // namespace kestrova::windows
