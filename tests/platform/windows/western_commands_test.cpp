// The command runner on an English Windows, whose ANSI code page (1252) differs from its console's (437). A tool's
// output is read in the ANSI one, as Windows' own tools write it when their output is a pipe.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/windows/commands.h"
#include "platform/windows/program_search.h"

namespace kestrova {
namespace {

TEST(WesternCommands, OutputIsReadInTheAnsiCodePageNotTheConsoles) {
    ASSERT_EQ(GetACP(), 1252U);
    ASSERT_EQ(GetOEMCP(), 437U);
    windows::Commands commands;
    const std::string child = to_text(to_path(windows::own_executable()).parent_path() / "test_child.exe");

    const CommandResult result = commands.run({child, "western"});
    EXPECT_EQ(result.out.text(), "Café €\n");
    EXPECT_EQ(commands.decode(result.out.bytes), "Café €\r\n");
}

}  // namespace
}  // namespace kestrova
