#include "core/installer/removal_script.h"

#include <algorithm>
#include <fstream>

#include "platform/strings.h"
#include "platform/windows/commands.h"
#include "tests/core/installer/installer_fixture.h"

namespace kestrova {
namespace {

using namespace testing;
using namespace std::chrono_literals;

/// Runs the batch file in the real command interpreter.
class BatchFile : public InstallerTest {
protected:
    static void put_installation(const std::string& path) {
        put_file(join_path(path, "KestrovaOptimizer.exe"));
        put_file(join_path(path, "optimizer_config.txt"));
    }

    void start(const std::optional<std::string>& install_path, int patience = 60) {
        const RemovalScript removal = removal_script(script, install_path, patience);
        EXPECT_TRUE(std::ranges::all_of(removal.content, [](unsigned char c) { return c < 0x80; }));
        put_file(script, removal.content);
        windows::Commands().start(
            {.words = {script}, .kind = Launch::Kind::batch_file, .environment = removal.environment});
    }

    /// Deleting itself is the last thing that it does.
    bool ends_within(std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (path_exists(script) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        return !path_exists(script);
    }

    std::string script = disk / "unins_ko.bat";
};

TEST_F(BatchFile, TakesEveryPathLiterally) {
    // What is left of some of the names below when cmd expands them.
    put_installation(disk / "Windows_NT");
    put_installation(disk / "ab");

    for (const std::string name :
         {"我的 遊戲 𠮷", "%OS%", "!OS!", "a%b", "a!b", "a^b", "%%1 %~f0 100%", "a & (b);c=d,'e"}) {
        SCOPED_TRACE(name);
        put_installation(disk / name);
        // Wine's cmd expands its command line twice, so there a script's own path cannot name a variable that is set.
        script = join_path(join_path(disk / "Temp", replace_all(name, "%OS%", "%unset%")), "unins_ko.bat");
        start(disk / name);
        ASSERT_TRUE(ends_within(30s));
        EXPECT_FALSE(path_exists(disk / name));
    }
    EXPECT_THAT(contents_of(disk / "Windows_NT"), SizeIs(2));
    EXPECT_THAT(contents_of(disk / "ab"), SizeIs(2));
}

TEST_F(BatchFile, LeavesWhatIsNotOurs) {
    put_file(installed);
    put_file(installed + ".bak");
    put_file(join_path(config, "world.dat"));

    start(std::nullopt);
    ASSERT_TRUE(ends_within(30s));
    EXPECT_TRUE(path_exists(installed));

    start(folder);
    ASSERT_TRUE(ends_within(30s));
    EXPECT_THAT(contents_of(folder),
                ElementsAre("KestrovaOptimizer.exe.bak", "optimizer_config.txt", "optimizer_config.txt/world.dat"));
}

TEST_F(BatchFile, WaitsForTheExecutableButNotForever) {
    put_installation(folder);
    std::ifstream in_use(to_path(installed));

    start(folder, 1);
    ASSERT_TRUE(ends_within(30s));
    EXPECT_THAT(contents_of(folder), SizeIs(2));

    start(folder);
    EXPECT_FALSE(ends_within(2s));
    in_use.close();
    ASSERT_TRUE(ends_within(30s));
    EXPECT_FALSE(path_exists(folder));
}

}  // namespace
}  // namespace kestrova
