#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"
#include "platform/windows/commands.h"
#include "platform/windows/program_search.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

/// The counts of a writer's last line, by their names.
std::map<std::string, int> counts_of(const CommandResult& result) {
    const Words words = split(result.out.bytes, " ");
    std::map<std::string, int> counts;
    for (std::size_t index = 0; index + 1 < words.size(); index += 2) {
        counts[words[index]] = std::stoi(words[index + 1]);
    }
    return counts;
}

/// Runs one writer for each of `names`, each given the others, and gives their results once all have ended.
std::vector<CommandResult> run_writers(const TemporaryFolder& disk, const std::vector<std::string>& names,
                                       const std::function<std::string(const std::string&)>& rate) {
    const std::string writer = to_text(to_path(windows::own_executable()).parent_path() / "settings_writer.exe");
    windows::Commands commands;
    std::vector<CommandResult> results(names.size());
    {
        std::vector<std::jthread> running;
        for (std::size_t index = 0; index < names.size(); ++index) {
            Words words{writer, disk.path(), names[index], rate(names[index])};
            std::ranges::copy_if(names, std::back_inserter(words),
                                 [&](const auto& name) { return name != names[index]; });
            running.emplace_back([&, index, words] { results[index] = commands.run(words, 240s); });
        }
    }
    return results;
}

/// Only the file and the lock through which the program's writers take turns are left beside it.
void expect_nothing_left_beside(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(to_path(folder))) {
        EXPECT_THAT(to_text(entry.path().filename()), testing::AnyOf("user_settings.json", "user_settings.json.lock"))
            << "left beside the file";
    }
}

// The window, the backend and the module are processes of their own on one file. They take turns, so that an update
// answered as saved is never undone by another of them, and none of them fails for the others: Windows refuses a read
// while a rename runs, and a rename while another process has the file open, and neither may cost a key.
TEST(SettingsBetweenProcesses, UpdatesOfThreeAndOfFiveProcessesAreNeverUndoneAndNeverFail) {
    constexpr int updates = 150;
    for (const int processes : {3, 5}) {
        SCOPED_TRACE(std::to_string(processes) + " processes");
        const TemporaryFolder disk;
        const std::string folder = disk / "KestrovaOptimizer";
        std::filesystem::create_directory(to_path(folder));
        const Json player{{"hotkeys", {{"profile_stability", "f9"}}},
                          {"-BACKGROUND_COLOR-", "#aa0000"},
                          {"-INTERFACE-", "乙太網路"},
                          {"APP_LANG", "en-US"}};
        write_file(join_path(folder, "user_settings.json"), player.dump(2));

        std::vector<std::string> names;
        for (int index = 0; index < processes; ++index)
            names.push_back("writer" + std::to_string(index));
        const std::vector<CommandResult> results =
            run_writers(disk, names, [](const std::string&) { return std::to_string(updates); });

        for (const CommandResult& result : results) {
            EXPECT_EQ(result.status, 0) << result.err.bytes;
            const std::map<std::string, int> counts = counts_of(result);
            ASSERT_EQ(counts.size(), 3U) << result.out.bytes;
            EXPECT_EQ(counts.at("lost"), 0) << "loads that missed the player's keys: " << result.out.bytes;
            EXPECT_EQ(counts.at("overwritten"), 0) << "saved updates undone at once: " << result.out.bytes;
            EXPECT_EQ(counts.at("failed"), 0) << "failed saves: " << result.out.bytes;
        }
        const Json stored = Json::parse(read_file(join_path(folder, "user_settings.json")));
        for (const auto& [key, value] : player.items()) {
            EXPECT_EQ(stored.value(key, Json()), value) << key;
        }
        for (const std::string& name : names) {
            EXPECT_EQ(stored.value(name, Json()), updates - 1) << stored.dump();
        }
        expect_nothing_left_beside(folder);
    }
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
    write_file(file, player.dump(2));

    // The other program pauses for less than a load's patience, which waits for it while it has the file open.
    const std::vector<CommandResult> results =
        run_writers(disk, {"window", "backend", "in-place"},
                    [&](const std::string& name) { return name == "in-place" ? "300" : rate; });

    for (const CommandResult& result : results) {
        EXPECT_EQ(result.status, 0) << result.err.bytes;
        EXPECT_EQ(counts_of(result).at("lost"), 0) << "versions that missed the player's keys: " << result.out.bytes;
    }
    for (const CommandResult& result : {results[0], results[1]}) {
        EXPECT_EQ(counts_of(result).at("overwritten"), 0) << "saved updates undone at once: " << result.out.bytes;
        EXPECT_LE(counts_of(result).at("failed"), updates / 10) << "failed saves: " << result.out.bytes;
    }
    EXPECT_GE(counts_of(results[2]).at("saves"), 3) << "the file was hardly saved in place";
    const Json stored = Json::parse(read_file(file));
    for (const auto& [key, value] : player.items()) {
        EXPECT_EQ(stored.value(key, Json()), value) << key;
    }
    EXPECT_TRUE(stored.contains("window") && stored.contains("backend")) << stored.dump();
    expect_nothing_left_beside(folder);
}

}  // namespace
}  // namespace kestrova
