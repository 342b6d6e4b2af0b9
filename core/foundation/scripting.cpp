#include "core/foundation/scripting.h"

#include <initializer_list>

#include "platform/strings.h"

namespace kestrova {
namespace {

/// Puts `escape` before each of the special characters; with no escape, each is doubled. The escape comes first among
/// them, so that none that was added is escaped again.
std::string escaped(std::string_view text, std::initializer_list<std::string> specials,
                    const std::string& escape = {}) {
    std::string result(text);
    for (const std::string& special : specials) {
        result = replace_all(result, special, (escape.empty() ? special : escape) + special);
    }
    return result;
}

}  // namespace

Words powershell(std::string script) {
    return {"powershell", "-NoProfile", "-Command", std::move(script)};
}

std::string powershell_literal(std::string_view text) {
    return '\'' + escaped(text, {"'", "\u2018", "\u2019", "\u201a", "\u201b"}) + '\'';
}

std::string powershell_double_quoted(std::string_view text) {
    return '"' + escaped(text, {"`", "$", "\"", "\u201c", "\u201d", "\u201e"}, "`") + '"';
}

std::string wmi_literal(std::string_view text) {
    return '\'' + escaped(text, {"\\", "'"}, "\\") + '\'';
}

StrippedResult run_stripped(Machine& machine, const Words& words) {
    const CommandResult result = machine.commands.run(words);
    return {result.status, strip(result.out.text()), strip(result.err.text())};
}

StrippedResult try_run(Machine& machine, const Words& words) {
    try {
        return run_stripped(machine, words);
    } catch (const std::exception& error) {
        return {.status = -1, .err = error.what()};
    }
}

}  // namespace kestrova
