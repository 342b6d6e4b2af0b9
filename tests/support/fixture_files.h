#pragma once

#include <string>
#include <string_view>

namespace kestrova {

/// Compares a text with the file checked in at `path`, a path from the project's root. Where the variable
/// KESTROVA_FIXTURES_OUT names a folder, the text is also written there under the same path, for `make fixtures`
/// to copy over the checked-in file; the checked-in file itself is never written.
void expect_fixture(std::string_view path, const std::string& actual);

}  // namespace kestrova
