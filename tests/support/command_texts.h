#pragma once

// How the fixtures show texts that a program hands to another one: commands, scripts and the bytes of a file.

#include <string>
#include <string_view>

#include "platform/commands.h"

namespace kestrova {

/// Each line of the text after the indent and "|". A line that ends in a blank ends in "⏎" too, so that the blank stays
/// in sight.
std::string line_block(std::string_view text, std::string_view indent);

/// One command after the indent: its words joined by blanks, a word that is empty or holds a blank or a double quote
/// between double quotes, each of its own doubled. PowerShell's script follows as a block of its lines.
std::string command_text(const Words& words, std::string_view indent);

/// Every byte in sight: printable ASCII as it is, CR as "␍", LF as "␊" and a line break where more bytes follow, any
/// other byte as its value in hexadecimal between "⟨" and "⟩".
std::string visible_bytes(std::string_view bytes);

}  // namespace kestrova
