/*
 * Compares a text byte for byte with a checked-in file, after saving it elsewhere when the
 * environment asks for that.
 */
#include "tests/support/fixture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/host_paths.h"

namespace kestrova {

void expect_fixture(std::string_view path, const std::string& actual) {
    // An empty variable counts as unset. Writing comes before the comparison, so a missing or
    // differing fixture still gets its new text.
    if (const char* out = std::getenv("KESTROVA_FIXTURES_OUT"); out && *out) {
        const std::filesystem::path written = to_path(out) / to_path(std::string(path));
        std::filesystem::create_directories(written.parent_path());
        std::ofstream(written, std::ios::binary) << actual;
    }
    std::ifstream file(to_path(KESTROVA_SOURCE_DIR) / to_path(std::string(path)), std::ios::binary);
    // This leaves only this function; the calling test goes on.
    ASSERT_TRUE(file) << "No fixture at " << path << ": `make fixtures` writes it.";
    std::ostringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "The text differs from " << path
                                      << ". If the change is meant, `make fixtures` rewrites the file; read its diff.";
}

}  // namespace kestrova
