/*
 * Checks how text is quoted for PowerShell and WMI; curly quotes count too, as PowerShell accepts
 * them as string delimiters.
 */
#include "core/foundation/scripting.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(Quoting, NothingInTheTextCanEndItsString) {
    EXPECT_EQ(powershell_literal("a'‘’‚‛ $x `\"“"), "'a''‘‘’’‚‚‛‛ $x `\"“'");
    EXPECT_EQ(powershell_double_quoted("`$(x)\"“”„ '’"), "\"```$(x)`\"`“`”`„ '’\"");
    EXPECT_EQ(wmi_literal(R"(a\' or ')"), R"('a\\\' or \'')");
}

}  // namespace
}  // namespace kestrova
