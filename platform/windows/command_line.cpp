#include "platform/windows/command_line.h"

#include <windows.h>

#include <shellapi.h>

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

}  // namespace

std::string command_line(const Words& words) {
    Words quoted;
    for (const std::string& word : words) {
        quoted.push_back(quoted_word(word));
    }
    return join(quoted, " ");
}

Words own_arguments() {
    int count = 0;
    const Owner<wchar_t**, LocalFree> words(check(CommandLineToArgvW(GetCommandLineW(), &count)));
    Words arguments;
    for (int index = 1; index < count; ++index) {
        arguments.push_back(narrow(words.get()[index]));
    }
    return arguments;
}

}  // namespace kestrova::windows
