/*
 * Makes blanks, quotes and line ends visible in words, scripts and raw bytes, so that two texts
 * can be compared by eye. A command's words pass one by one through the quoting helper onto a
 * single line, and a PowerShell script, taken from the last word, passes through the block
 * function. The functions share no state.
 */
#include "tests/support/command_texts.h"

#include <fmt/format.h>

#include "platform/strings.h"

namespace kestrova {
namespace {

std::string word_text(const std::string& word) {
    // The search finds nothing in an empty word, so the first test is what gets it quotes. The
    // word say "hi" becomes "say ""hi""".
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
    return '"' + replace_all(word, "\"", "\"\"") + '"';
}

}  // namespace

std::string line_block(std::string_view text, std::string_view indent) {
    std::string block;
    for (const std::string& line : split(text, "\n")) {
        const bool blank_at_end = !line.empty() && (line.back() == ' ' || line.back() == '\t');
        block += fmt::format("{}|{}{}\n", indent, line.empty() ? "" : " " + line, blank_at_end ? "⏎" : "");
    }
    return block;
}

std::string command_text(const Words& words, std::string_view indent) {
    // A lone "powershell" has no script and is shown as a plain word.
    const bool has_script = words.size() > 1 && words.front() == "powershell";
    std::vector<std::string> shown;
    for (std::size_t at = 0; at < words.size() - (has_script ? 1 : 0); ++at) {
        shown.push_back(word_text(words[at]));
    }
    const std::string line = fmt::format("{}{}\n", indent, join(shown, " "));
    return has_script ? line + line_block(words.back(), std::string(indent) + "    ") : line;
}

std::string visible_bytes(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            text += "␍";
        } else if (c == '\n') {
            // The bytes a, CR, LF, b give "a␍␊", a line break and "b"; without b, the text ends at
            // "␊".
            text += at + 1 < bytes.size() ? "␊\n" : "␊";
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            text += fmt::format("⟨{:02x}⟩", byte);
        }
    }
    return text;
}

}  // namespace kestrova
