// What saves that were killed leave beside a file, with real processes on the simulated PC's real disk.

#include <sys/stat.h>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "tests/support/child_process.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

/// The id of a process that has ended.
std::uint32_t ended_process() {
    Child child([] {});
    const std::uint32_t id = child.id();
    child.end();
    return id;
}

class KilledSaves : public PcTest {
protected:
    TemporaryFolder disk;
    const std::string file = disk / "user_settings.json";
};

TEST_F(KilledSaves, TheNextSaveRemovesOnlyTheSiblingsOfWritersThatEnded) {
    const std::string ended = std::to_string(ended_process());
    const std::string running = std::to_string(pc.system.real_process_id());
    const std::set<std::string> kept{
        "user_settings.json",
        "user_settings.json." + running + ".17.tmp",
        // Not of our making, or of another file.
        "user_settings.json." + ended + ".tmp",
        "user_settings.json." + ended + ".x.tmp",
        // Ids that no writer of ours has, and numbers that are not written so.
        "user_settings.json.0.17.tmp",
        "user_settings.json.4.17.tmp",
        "user_settings.json.4294967295.17.tmp",
        "user_settings.json.0" + ended + ".17.tmp",
        "user_settings.json." + ended + ".017.tmp",
        "user_settings.json." + ended + ".4294967296.tmp",
        "user_settings.json." + ended + ".17.tmp.txt",
        "user_settings.json.broken." + ended + ".17.tmp",
        "user_settings.jsonx." + ended + ".17.tmp",
        "other.json." + ended + ".17.tmp",
    };
    for (const std::string& name : kept) {
        write_file(disk / name, "{}");
    }
    // Of the shape, but no file that a save writes.
    const std::string folder = "user_settings.json." + ended + ".2.tmp";
    const std::string pipe = "user_settings.json." + ended + ".3.tmp";
    const std::string link = "user_settings.json." + ended + ".5.tmp";
    std::filesystem::create_directory(to_path(disk / folder));
    ASSERT_EQ(mkfifo((disk / pipe).c_str(), 0600), 0);
    std::filesystem::create_symlink(to_path(disk / "other.json." + ended + ".17.tmp"), to_path(disk / link));
    for (const std::string& name :
         {"user_settings.json." + ended + ".17.tmp", "user_settings.json." + ended + ".1.tmp"}) {
        write_file(disk / name, "{\"half");
    }

    replace_contents(pc.system, file, "{\"new\": 1}");
    std::set<std::string> left = kept;
    left.insert({folder, pipe, link});
    EXPECT_EQ(disk.names(), left);
    EXPECT_EQ(read_file(file), "{\"new\": 1}");
}

// A writer that is killed while its rename is refused leaves its sibling. While it is there, stopped, the sibling is
// its own; once it is gone, the next save removes it.
TEST_F(KilledSaves, WhatAKilledWriterLeftIsRemovedByTheNextSave) {
    write_file(file, "old");
    Child writer([&] {
        simulated::System held;
        held.state.lock()->refused_replaces = 1'000'000;
        while (true) {
            try {
                replace_contents(held, file, "child");
            } catch (const std::exception&) {
            }
        }
    });
    const std::string prefix = "user_settings.json." + std::to_string(writer.id()) + ".";
    const auto left = [&] {
        return std::ranges::count_if(disk.names(), [&](const std::string& name) { return name.starts_with(prefix); });
    };
    ASSERT_TRUE(eventually([&] { return left() == 1; })) << "the writer's sibling, " << prefix << "N.tmp";
    writer.stop();

    replace_contents(pc.system, file, "running");
    EXPECT_EQ(left(), 1);
    writer.end();
    EXPECT_EQ(left(), 1);
    replace_contents(pc.system, file, "ended");
    EXPECT_EQ(disk.names(), std::set<std::string>{"user_settings.json"});
    EXPECT_EQ(read_file(file), "ended");
}

// Ids come again, as under Wine after its server restarts: a sibling that was written before the process of its id
// started is no running writer's, while one written since may be that process's own.
TEST_F(KilledSaves, ASiblingOlderThanTheProcessOfItsIdIsRemoved) {
    const std::string own = std::to_string(pc.system.real_process_id());
    const std::string earlier = "user_settings.json." + own + ".1.tmp";
    const std::string since = "user_settings.json." + own + ".2.tmp";
    for (const std::string& name : {earlier, since}) {
        write_file(disk / name, "{\"half");
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(to_path(disk / earlier), now - std::chrono::hours(1));
    replace_contents(pc.system, file, "new");
    EXPECT_EQ(disk.names(), (std::set<std::string>{"user_settings.json", since}));
}

// A process of another user may not be signalled, but it runs, and what it writes is not removed. As root, a child
// that has become another user asks about this process; otherwise this process asks about the first one, root's.
TEST_F(KilledSaves, AProcessOfAnotherUserRuns) {
    if (geteuid() != 0) {
        ASSERT_TRUE(kill(1, 0) != 0 && errno == EPERM) << "the first process is this user's too";
        EXPECT_TRUE(pc.system.real_process_runs(1));
        return;
    }
    const auto parent = static_cast<std::uint32_t>(getpid());
    Child asker([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(pc.system.real_process_runs(parent) ? 0 : 1);
    });
    const std::optional<int> status = asker.ended();
    ASSERT_TRUE(status) << "the child did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0)
        << "1: this process counted as ended; 2: the child could not become another user";
}

class KilledSettingsSaves : public ApplicationTest {};

// A save that was killed while it made the copy of a broken file leaves a sibling of the copy, which no later copy may
// ever be made beside: each save of the settings removes it.
TEST_F(KilledSettingsSaves, EachSaveRemovesWhatAKilledCopyOfABrokenFileLeft) {
    const std::string file = app.folders.get().SETTINGS_FILE;
    _ensure_settings_dir(app);
    const std::string ended = std::to_string(ended_process());
    const std::string left = broken_settings_copy(file, 1) + "." + ended + ".17.tmp";
    write_file(left, "{\"half");
    ASSERT_TRUE(_save_user_settings(app, {{"a", 1}}));
    EXPECT_FALSE(path_exists(left));
}

}  // namespace
}  // namespace kestrova
