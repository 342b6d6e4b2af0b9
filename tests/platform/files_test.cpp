/*
 * Runs the file helpers against a real disk, where refusals are simulated but files, folders and
 * elapsed time are real. The FileTries cases set a counter in the simulated PC's state that makes
 * one kind of call fail, then compare the helper's result with the journal of waits, the clocks
 * and the names left in the folder. The Files cases need no simulated PC: they build a temporary
 * folder, call the helpers and often check the outcome through std::filesystem, so that a mistake
 * shared by two helpers still shows. The path rules at the end are built on Windows alone.
 */
#include "platform/files.h"
#include "platform/host_paths.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using Refusals = int simulated::System::State::*;

// Gives a test one file that holds "old" in a folder of its own. A Refusals value is a pointer to
// one of the counters in the simulated state, so the same test body can run against reads,
// creations or replaces.
class FileTries : public PcTest {
protected:
    FileTries() { write_file(file, "old"); }

    /// Refuses the calls of one kind from now, and lets them go after `duration` of real time.
    std::jthread refuse_for(Refusals refusals, std::chrono::milliseconds duration) {
        (*pc.system.state.lock()).*refusals = 1'000'000;
        // The caller has to keep the returned thread: a jthread joins when it is destroyed, so a
        // dropped one would sit out the whole duration before the call under test began. The state
        // is locked for single statements and not during the sleep, which leaves the calls under
        // test free to take the lock meanwhile.
        return std::jthread([this, refusals, duration] {
            std::this_thread::sleep_for(duration);
            (*pc.system.state.lock()).*refusals = 0;
        });
    }

    // Stands before the file's name, which is built from it: members are initialised in the order
    // of their declaration.
    TemporaryFolder disk;
    const std::string file = disk / "設定.json";
};

// The simulated PC's disk is real, and so are the processes that hold its files: its pauses take real time.
TEST_F(FileTries, AFileRefusedForAStretchOfRealTimeIsWaitedFor) {
    // A shared read is one attempt, so the waiting comes from try_for here, while replace_contents
    // waits by itself. 500 ms leaves room for the 200 ms of refusals.
    const auto read = [&] { return try_for(pc.system, 500ms, [&] { return pc.system.read_shared(file).value(); }); };
    const auto replace = [&] {
        replace_contents(pc.system, file, "new");
        return read_file(file);
    };
    const std::vector<std::tuple<Refusals, std::function<std::string()>, std::string>> cases{
        {&simulated::System::State::refused_reads, read, "old"},
        {&simulated::System::State::refused_creations, replace, "new"},
        {&simulated::System::State::refused_replaces, replace, "new"},
    };
    for (const auto& [refusals, call, bytes] : each_row(cases)) {
        const auto start = std::chrono::steady_clock::now();
        // Started after the clock is read, so the 200 ms of refusals lie wholly within the
        // measured time. The counter of a million cannot run out in that time at 20 ms a try; what
        // ends the refusals is the thread's reset to 0.
        const std::jthread holder = refuse_for(refusals, 200ms);
        EXPECT_EQ(call(), bytes);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
        // A replacement that was refused on its way leaves no temporary sibling behind.
        EXPECT_EQ(disk.names(), std::set<std::string>{"設定.json"});
    }
}

// Counts the waits exactly, first with refusals that end after a few tries and then with refusals
// that outlast the patience.
TEST_F(FileTries, ARefusedCreationIsTriedAgainAsTheRenameIsAndCountsTheSameClock) {
    for (const Refusals refusals :
         each_row({&simulated::System::State::refused_creations, &simulated::System::State::refused_replaces})) {
        // The journal and the simulated clock start afresh for the second counter; otherwise its
        // three waits would add to the first three.
        pc.reset();
        (*pc.system.state.lock()).*refusals = 3;
        replace_contents(pc.system, file, "new");
        EXPECT_EQ(read_file(file), "new");
        // Three refusals mean three pauses of 20 ms before the fourth try succeeds, which puts the
        // simulated clock at 3 * 20 = 60 ms.
        EXPECT_EQ(pc.system.journal(), std::vector<std::string>(3, "wait 20"));
        EXPECT_EQ(pc.system.now(), 60ms);
    }

    pc.reset();
    // Far more refusals than the patience has pauses, so the call must give up and pass the
    // refusal on.
    pc.system.state.lock()->refused_creations = 1'000'000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { replace_contents(pc.system, file, "lost"); }, FailsAs(SystemError::Kind::refused));
    // The steady clock is the real one: the patience passes in real time, not just on the
    // simulated clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, held_file_patience);
    // Dividing one duration by another gives a plain number, here how many pauses fit into the
    // patience.
    EXPECT_EQ(pc.system.journal().size(), held_file_patience / held_file_pause);
    // The failed call leaves the contents from the loop above, and no half-made sibling beside
    // them.
    EXPECT_EQ(read_file(file), "new");
    EXPECT_EQ(disk.names(), std::set<std::string>{"設定.json"});

    pc.reset();
    pc.system.state.lock()->refused_creations = 2;
    // A refusal is no sign that a name is taken: after two of them the copy still gets the first
    // name, ".broken.1", and does not move on to ".broken.2".
    EXPECT_EQ(place_contents(
                  pc.system, [&](int n) { return file + ".broken." + std::to_string(n); }, 3, "copy"),
              file + ".broken.1");
    EXPECT_EQ(pc.system.journal(), std::vector<std::string>(2, "wait 20"));
}

TEST(Files, BytesComeBackUnchangedUnderAChineseName) {
    const TemporaryFolder folder;
    // The length of 7 is needed because the literal holds a NUL, at which a plain conversion would
    // stop after five characters. Line ends and \x1a are what a file opened in text mode would
    // change or stop at on Windows, and the 40000 letters make the file outgrow a small buffer.
    const std::string bytes = std::string("a\n\r\n\x1a\0b", 7) + std::string(40000, 'x');
    write_file(folder / "設定.txt", bytes);

    EXPECT_EQ(read_file(folder / "設定.txt"), bytes);
    // Asks the library for the name on the disk: a name garbled alike in writing and reading would
    // pass the check above.
    EXPECT_EQ(to_text(std::filesystem::directory_iterator(to_path(folder.path()))->path().filename()), "設定.txt");
}

TEST(Files, WhatCannotBeReadOrWrittenIsAnError) {
    const TemporaryFolder folder;
    EXPECT_THROW(read_file(folder / "missing"), std::system_error);
    // A folder can be opened on some systems, but reading it as a file must still fail.
    EXPECT_THROW(read_file(folder.path()), std::system_error);
    EXPECT_THROW(write_file(folder / "missing/file", "x"), std::system_error);
}

TEST(Files, TellWhatANameHolds) {
    const TemporaryFolder disk;
    write_file(disk / "file", "x");
    create_folders(disk / "空的");
    create_folders(disk / "full/inner");
    // A path that leads through a file, such as "file/below", counts as missing and raises no
    // error, and a slash at the end does not change what a folder is.
    const std::vector<std::tuple<std::string, bool, bool, bool, bool, bool>> cases{
        // The name, and whether it exists, is a file, a plain file, a folder, and an empty folder.
        {"file", true, true, true, false, false},       {"空的", true, false, false, true, true},
        {"full", true, false, false, true, false},      {"full/", true, false, false, true, false},
        {"missing", false, false, false, false, false}, {"file/below", false, false, false, false, false},
    };
    for (const auto& [name, exists, file, plain, folder, empty] : each_row(cases)) {
        const std::string path = disk / name;
        EXPECT_EQ(path_exists(path), exists);
        EXPECT_EQ(is_file(path), file);
        EXPECT_EQ(is_plain_file(path), plain);
        EXPECT_EQ(is_folder(path), folder);
        EXPECT_EQ(is_empty_folder(path), empty);
    }
    // The texts differ but lead to one file, since "full/../file" goes down and up again. Two
    // equal names that hold nothing are not the same file.
    EXPECT_TRUE(is_same_file(disk / "file", join_path(disk / "full", "../file")));
    EXPECT_FALSE(is_same_file(disk / "file", disk / "full"));
    EXPECT_FALSE(is_same_file(disk / "missing", disk / "missing"));
}

TEST(Files, ListRemoveAndMakeFolders) {
    const TemporaryFolder disk;
    write_file(disk / "file", "x");
    create_folders(disk / "full/設定");
    // One error object serves the whole test, so a call that succeeds has to clear what an earlier
    // one left in it.
    std::error_code error;
    EXPECT_EQ(folder_names(disk / "full", error), std::vector<std::string>{"設定"});
    EXPECT_FALSE(error);
    for (const std::string name : {"missing", "file"}) {
        EXPECT_THAT(folder_names(disk / name, error), testing::IsEmpty()) << name;
        EXPECT_TRUE(error) << name;
    }
    // No name is no folder, and not the working folder either.
    EXPECT_THAT(folder_names("", error), testing::IsEmpty());
    EXPECT_TRUE(error);

    // A missing name is no error, a folder that holds anything is, and neither leaves anything changed.
    EXPECT_FALSE(remove_path(disk / "missing", error));
    // The error was set by the listing of "" just before, so this also shows that remove_path
    // clears it.
    EXPECT_FALSE(error);
    // Windows' own reason, where MinGW's library gave the "Access denied" of a second try at it as a file.
    EXPECT_FALSE(remove_path(disk / "full", error));
    EXPECT_EQ(error, std::errc::directory_not_empty);
    EXPECT_TRUE(is_folder(disk / "full/設定"));
    EXPECT_TRUE(remove_path(disk / "full/設定", error));
    EXPECT_TRUE(remove_path(disk / "file", error));
    EXPECT_FALSE(error);
    EXPECT_EQ(disk.names(), std::set<std::string>{"full"});

    create_folders(disk / "a/b/c");
    EXPECT_NO_THROW(create_folders(disk / "a/b/c"));
    EXPECT_TRUE(is_empty_folder(disk / "a/b/c"));
    write_file(disk / "file", "x");
    // The message names the whole path that was asked for, even where the thing in the way is its
    // parent, as with "file/below".
    for (const std::string name : {"file", "file/below"}) {
        EXPECT_THAT([&] { create_folders(disk / name); },
                    testing::ThrowsMessage<std::system_error>(
                        "filesystem error: cannot create directories: Not a directory [" + disk / name + "]"));
    }
    EXPECT_EQ(read_file(disk / "file"), "x");

    // A NUL further down is refused before any folder above it is made.
    EXPECT_THROW(create_folders(disk / "made" + std::string("/x\0y/z", 6)), std::invalid_argument);
    // The name is "made/x\0y/z", its length of 6 counting the NUL. Making folders from the top
    // down without a look at the whole name would have left "made" here.
    EXPECT_FALSE(path_exists(disk / "made"));
}

// Another program that makes the same folders meanwhile is no failure: a folder that appears between two looks at its
// name is a folder, not something else in the way.
TEST(Files, FoldersMadeAtTheSameTimeByOthersAreNoFailure) {
    const TemporaryFolder disk;
    for (int round = 0; round < 20; ++round) {
        // A new number for each round means that five levels are missing at the start, and eight
        // threads race to make them.
        const std::string folder = disk / (std::to_string(round) + "/a/b/c/d");
        std::vector<std::string> failures;
        std::mutex failed;
        {
            // The inner scope ends by joining the threads, so the failures can be read afterwards
            // without the lock.
            std::vector<std::jthread> makers;
            for (int each = 0; each < 8; ++each) {
                makers.emplace_back([&] {
                    // An exception that left a thread's function would end the whole program, so
                    // its text is collected for the check below.
                    try {
                        create_folders(folder);
                    } catch (const std::exception& error) {
                        const std::lock_guard lock(failed);
                        failures.emplace_back(error.what());
                    }
                });
            }
        }
        EXPECT_THAT(failures, testing::IsEmpty()) << folder;
        EXPECT_TRUE(is_empty_folder(folder));
    }
}

TEST(Files, AbsolutePathsStartFromTheWorkingFolder) {
    // The name is taken relative to the working folder, and an absolute path comes back as it was.
    EXPECT_EQ(absolute_path("設定.json"), join_path(working_folder(), "設定.json"));
    // Longer than the first buffer that the system is asked to fill.
    const std::string long_name(300, 'a');
    EXPECT_EQ(absolute_path(long_name), join_path(working_folder(), long_name));
    EXPECT_EQ(absolute_path(working_folder()), working_folder());
    EXPECT_EQ(to_path(working_folder()), std::filesystem::current_path());
}

TEST(Files, CopyTheTimeOfWritingAndTheReadOnlyFlag) {
    namespace fs = std::filesystem;
    const TemporaryFolder disk;
    const std::string source = disk / "來源.exe";
    const std::string target = disk / "target.exe";
    write_file(source, "MZ");
    write_file(target, "MZ");
    // Thirty hours back, so that the target's own fresh time cannot match by chance. Subtracting
    // whole hours from a time that the disk gave keeps its fraction of a second, which lets the
    // times be compared exactly.
    const fs::file_time_type written = fs::last_write_time(to_path(source)) - std::chrono::hours(30);
    fs::last_write_time(to_path(source), written);
    fs::permissions(to_path(source), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    copy_write_time_and_permissions(source, target);
    EXPECT_EQ(fs::last_write_time(to_path(target)), written);
    EXPECT_EQ(fs::status(to_path(target)).permissions(), fs::status(to_path(source)).permissions());
    // Equal permissions alone would also hold if both files were still writable.
    EXPECT_EQ(fs::status(to_path(target)).permissions() & fs::perms::owner_write, fs::perms::none);

    fs::permissions(to_path(source), fs::perms::owner_write, fs::perm_options::add);
    // The target is read-only by now, so the copy must also succeed on such a file and make it
    // writable again.
    copy_write_time_and_permissions(source, target);
    EXPECT_NE(fs::status(to_path(target)).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_THROW(copy_write_time_and_permissions(disk / "missing", target), std::system_error);
}

#ifdef _WIN32
// Windows' separators and roots, as the C++ library's paths take them.
TEST(Files, PathTextsFollowWindowsRules) {
    // A name with a root or another drive of its own replaces the folder, wholly ("D:b") or down
    // to the drive ("\\b" gives "C:\\b"). After a bare "C:" no separator is added, as "C:\\b"
    // would be a different place from "C:b".
    const std::vector<std::tuple<std::string, std::string, std::string>> joined{
        {"C:\\a", "b", "C:\\a\\b"},
        {"C:\\a\\", "b", "C:\\a\\b"},
        {"C:/a", "b/c", "C:/a\\b/c"},
        {"", "b", "b"},
        {"C:", "b", "C:b"},
        {"C:\\a", "D:\\b", "D:\\b"},
        {"C:\\a", "D:b", "D:b"},
        {"C:\\a", "C:b", "C:\\a\\b"},
        {"C:\\a", "\\b", "C:\\b"},
        {"\\\\server\\share", "b", "\\\\server\\share\\b"},
        {"a", "", "a\\"},
    };
    for (const auto& [folder, name, path] : each_row(joined)) {
        EXPECT_EQ(join_path(folder, name), path);
        // Holds the expected texts against the library too, so that neither the table nor
        // join_path can drift from it.
        EXPECT_EQ(join_path(folder, name), to_text(to_path(folder) / to_path(name)));
    }
    // A separator at the end leaves an empty last component, and a root is its own parent, so a
    // loop that climbs by parent_folder has to stop when the path no longer changes.
    const std::vector<std::tuple<std::string, std::string, std::string>> taken_apart{
        // A path, its parent and its last component.
        {"C:\\a\\b.txt", "C:\\a", "b.txt"},
        {"C:\\a\\b\\", "C:\\a\\b", ""},
        {"C:\\a\\\\b", "C:\\a", "b"},
        {"C:\\a", "C:\\", "a"},
        {"C:\\", "C:\\", ""},
        {"C:", "C:", ""},
        {"C:a", "C:", "a"},
        {"a/b", "a", "b"},
        {"a", "", "a"},
        {"/a", "/", "a"},
        {"\\\\server\\share\\a", "\\\\server\\share", "a"},
        {"", "", ""},
    };
    for (const auto& [path, parent, name] : each_row(taken_apart)) {
        EXPECT_EQ(parent_folder(path), parent);
        EXPECT_EQ(parent_folder(path), to_text(to_path(path).parent_path()));
        EXPECT_EQ(file_name(path), name);
        EXPECT_EQ(file_name(path), to_text(to_path(path).filename()));
    }
    // As Windows takes them: MinGW's library calls a share's root relative.
    const std::vector<std::tuple<std::string, bool>> rooted{
        {"C:\\a", true},       {"C:/", true},  {"C:", false},   {"C:a", false}, {"\\\\server\\share", true},
        {"\\\\server", false}, {"\\a", false}, {"a\\b", false},
    };
    // Absolute takes both a drive and a root, or a server with a share: "C:a" depends on the
    // drive's current folder and "\\a" on the current drive.
    for (const auto& [path, absolute] : each_row(rooted)) {
        EXPECT_EQ(is_absolute_path(path), absolute) << path;
    }
}
#endif

}  // namespace
}  // namespace kestrova
