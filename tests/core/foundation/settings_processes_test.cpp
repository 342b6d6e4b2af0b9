#include <gmock/gmock.h>

#include <array>
#include <thread>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/windows/commands.h"
#include "platform/windows/program_search.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// The window and the backend are two processes on one file, with no lock between them. Windows refuses a read while
// a rename runs, and a rename while another process has the file open: neither may cost the player a key.
TEST(SettingsBetweenProcesses, TwoUpdatingAtOnceLoseNoKeyOfThePlayers) {
    constexpr int updates = 400;
    const TemporaryFolder disk;
    const std::string folder = disk / "KestrovaOptimizer";
    std::filesystem::create_directory(to_path(folder));
    const Json player{{"hotkeys", {{"profile_stability", "f9"}}},
                      {"-BACKGROUND_COLOR-", "#aa0000"},
                      {"-INTERFACE-", "乙太網路"},
                      {"APP_LANG", "en-US"}};
    write_file(to_path(join_path(folder, "user_settings.json")), player.dump(2));

    const std::string writer = to_text(windows::own_executable().parent_path() / "settings_writer.exe");
    const std::array<Words, 2> runs{Words{writer, disk.path(), "window", std::to_string(updates), "backend"},
                                    Words{writer, disk.path(), "backend", std::to_string(updates), "window"}};
    windows::Commands commands;
    std::array<CommandResult, 2> results;
    {
        const std::jthread window([&] { results[0] = commands.run(runs[0], 240s); });
        const std::jthread backend([&] { results[1] = commands.run(runs[1], 240s); });
    }

    for (const CommandResult& result : results) {
        EXPECT_EQ(result.status, 0) << result.err.bytes;
        const Words counts = split(result.out.bytes, " ");
        ASSERT_EQ(counts.size(), 4U) << result.out.bytes;
        EXPECT_EQ(counts[3], "0") << "loads that missed the player's keys: " << result.out.bytes;
        // A save fails only where a rename stays refused for the whole of its patience.
        EXPECT_LE(std::stoi(counts[1]), updates / 100) << "failed saves: " << result.out.bytes;
    }
    const Json stored = Json::parse(read_file(to_path(join_path(folder, "user_settings.json"))));
    for (const auto& [key, value] : player.items()) {
        EXPECT_EQ(stored.value(key, Json()), value) << key;
    }
    EXPECT_TRUE(stored.contains("window") && stored.contains("backend")) << stored.dump();
}

// Many editors and sync tools save in place: the file is empty, then half written, for a moment. An update that loads
// it then must not replace the whole file with its own key alone.
TEST(SettingsBetweenProcesses, AnotherProgramSavingInPlaceCostsNoKeyOfThePlayers) {
    // Long enough for the other program to save a few times.
    constexpr int updates = 60;
    const std::string rate = std::to_string(updates) + "/30";
    const TemporaryFolder disk;
    const std::string folder = disk / "KestrovaOptimizer";
    std::filesystem::create_directory(to_path(folder));
    const Json player{{"hotkeys", {{"profile_stability", "f9"}}}, {"-QOS_APP-", "mine.exe"}, {"APP_LANG", "en-US"}};
    const std::string file = join_path(folder, "user_settings.json");
    write_file(to_path(file), player.dump(2));

    const std::string writer = to_text(windows::own_executable().parent_path() / "settings_writer.exe");
    const std::array<Words, 3> runs{Words{writer, disk.path(), "window", rate, "backend", "in-place"},
                                    Words{writer, disk.path(), "backend", rate, "window", "in-place"},
                                    Words{writer, disk.path(), "in-place", "700", "window", "backend"}};
    windows::Commands commands;
    std::array<CommandResult, 3> results;
    {
        std::array<std::jthread, 3> running;
        for (std::size_t index = 0; index < runs.size(); ++index) {
            running.at(index) = std::jthread([&, index] { results.at(index) = commands.run(runs.at(index), 240s); });
        }
    }

    for (const CommandResult& result : results) {
        EXPECT_EQ(result.status, 0) << result.err.bytes;
        const Words counts = split(result.out.bytes, " ");
        ASSERT_EQ(counts.size(), 4U) << result.out.bytes;
        EXPECT_EQ(counts[3], "0") << "versions that missed the player's keys: " << result.out.bytes;
    }
    for (const CommandResult& result : {results[0], results[1]}) {
        EXPECT_LE(std::stoi(split(result.out.bytes, " ").at(1)), updates / 10) << "failed saves: " << result.out.bytes;
    }
    EXPECT_GE(std::stoi(split(results[2].out.bytes, " ").at(1)), 3) << "the file was hardly saved in place";
    const Json stored = Json::parse(read_file(to_path(file)));
    for (const auto& [key, value] : player.items()) {
        EXPECT_EQ(stored.value(key, Json()), value) << key;
    }
    EXPECT_TRUE(stored.contains("window") && stored.contains("backend")) << stored.dump();
    for (const auto& entry : std::filesystem::directory_iterator(to_path(folder))) {
        EXPECT_EQ(entry.path().filename(), "user_settings.json") << "left beside the file";
    }
}

}  // namespace
}  // namespace kestrova
