// The simulated PC's calls on its host's real disk, beside real processes and refusals of the host.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "tests/support/child_process.h"
#include "tests/support/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

/// While it lives, the calling thread opens files as a user who is neither their owner nor root, to whom a file's mode
/// refuses what it does not grant. Other threads are root still.
class AsAnotherUser {
public:
    AsAnotherUser() {
        setfsgid(65534);
        setfsuid(65534);
    }
    ~AsAnotherUser() {
        setfsuid(0);
        setfsgid(0);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;
};

auto FailsWithCode(std::uint32_t code) {
    return testing::Throws<SystemError>(testing::Property(&SystemError::code, code));
}

class HostFiles : public PcTest {
protected:
    HostFiles() { std::filesystem::permissions(to_path(disk.path()), std::filesystem::perms::all); }

    void set_mode(const std::string& path, std::filesystem::perms mode) const {
        std::filesystem::permissions(to_path(path), mode);
    }

    TemporaryFolder disk;
    const std::string file = disk / "user_settings.json";
    const std::filesystem::path lock = to_path(file + ".lock");
};

// A scanner's EPERM and a file mode's EACCES reach the program as Windows' refusals, which it waits for, as it
// waits for the refusals of another program that holds the file.
TEST_F(HostFiles, EachCallOnTheHostsDiskGivesItsRefusalsAsWindowsDoes) {
    using enum std::filesystem::perms;
    const std::string source = disk / "new.tmp";
    const std::vector<std::tuple<std::string, std::string, std::function<void()>>> cases{
        {"read_shared", file, [&] { pc.system.read_shared(file); }},
        {"read_unless_being_written", file, [&] { pc.system.read_unless_being_written(file); }},
        {"create_file", disk.path(), [&] { pc.system.create_file(disk / "other.tmp", "x"); }},
        {"replace_file", disk.path(), [&] { pc.system.replace_file(source, file); }},
        {"move_without_replacing", disk.path(), [&] { pc.system.move_without_replacing(source, disk / "copy"); }},
        {"lock_file", to_text(lock), [&] { pc.system.lock_file(lock, 0ms); }},
    };
    for (const auto& [call, refusing, attempt] : each_row(cases)) {
        SCOPED_TRACE(call);
        write_file(file, "{}");
        write_file(source, "{}");
        write_file(to_text(lock), "");
        set_mode(refusing, refusing == disk.path() ? owner_read | owner_exec | others_read | others_exec : none);
        {
            const AsAnotherUser other;
            EXPECT_THAT(attempt, FailsWithCode(5));
        }
        set_mode(refusing, refusing == disk.path() ? all : owner_read | owner_write | others_read);
        EXPECT_NO_THROW(attempt());
    }
}

TEST_F(HostFiles, ALockFileThatIsRefusedIsWaitedForWithinTheLocksPatience) {
    write_file(to_text(lock), "");
    set_mode(to_text(lock), std::filesystem::perms::none);
    const auto start = std::chrono::steady_clock::now();
    const std::jthread scanner([&] {
        std::this_thread::sleep_for(300ms);
        set_mode(to_text(lock), std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    });
    {
        const AsAnotherUser other;
        EXPECT_NE(pc.system.lock_file(lock, 5s), nullptr);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    set_mode(to_text(lock), std::filesystem::perms::none);
    const AsAnotherUser other;
    const auto refused = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { pc.system.lock_file(lock, 200ms); }, FailsWithCode(5));
    EXPECT_THAT(std::chrono::steady_clock::now() - refused, testing::AllOf(testing::Ge(200ms), testing::Lt(2s)));
}

// The folder is the player's, and the program runs as administrator: it makes nothing where a link points, and
// locks nothing through one.
TEST_F(HostFiles, TheLockIsOfAPlainFileAtItsNameAlone) {
    const std::string elsewhere = disk / "elsewhere";
    const std::string in_a_file = disk / "file/user_settings.json.lock";
    const std::vector<std::tuple<std::string, std::function<void()>, std::filesystem::path, std::uint32_t>> cases{
        {"a link to a missing file", [&] { std::filesystem::create_symlink(to_path(elsewhere), lock); }, lock, 1920},
        {"a link to the settings file", [&] { std::filesystem::create_symlink(to_path(file), lock); }, lock, 1920},
        {"a folder", [&] { std::filesystem::create_directory(lock); }, lock, 1920},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }, lock, 1920},
        // A settings folder that is a file is no refusal, which would be waited for.
        {"a file in the folder's place", [&] { write_file(disk / "file", ""); }, to_path(in_a_file), 3},
        {"no folder", [] {}, to_path(disk / "missing/user_settings.json.lock"), 3},
    };
    for (const auto& [name, make, path, code] : each_row(cases)) {
        SCOPED_TRACE(name);
        write_file(file, "{}");
        make();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { pc.system.lock_file(path, 5s); }, FailsWithCode(code));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_FALSE(path_exists(elsewhere));
        EXPECT_EQ(read_file(file), "{}");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        std::filesystem::remove_all(to_path(disk / "file"), ignored);
    }
}

// flock belongs to the open file, which a forked child shares.
TEST_F(HostFiles, AChildForkedWhileTheLockIsHeldKeepsNoneOfItAfterwards) {
    std::optional<Child> child;
    {
        const std::unique_ptr<FileLock> held = pc.system.lock_file(lock, 0ms);
        child.emplace([] { pause(); });
    }
    EXPECT_NO_THROW(pc.system.lock_file(lock, 100ms));
}

/// The threads and the descriptors of this process.
std::pair<std::size_t, std::size_t> threads_and_descriptors() {
    const auto count = [](const char* folder) {
        const std::filesystem::directory_iterator entries(folder);
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    };
    return {count("/proc/self/task"), count("/proc/self/fd")};
}

TEST_F(HostFiles, WaitsThatTimeOutAgainstAStoppedHolderLeaveNoThreadAndNoDescriptor) {
    const std::string ready = disk / "holding";
    Child holder([&] {
        simulated::System own;
        const std::unique_ptr<FileLock> held = own.lock_file(lock, 0ms);
        write_file(ready, "");
        pause();
    });
    ASSERT_TRUE(eventually([&] { return path_exists(ready); })) << "the holder did not take the lock";
    holder.stop();

    const auto before = threads_and_descriptors();
    for (int wait = 0; wait < 200; ++wait) {
        ASSERT_THAT([&] { pc.system.lock_file(lock, 2ms); }, FailsWithCode(lock_violation_code));
    }
    EXPECT_EQ(threads_and_descriptors(), before);
}

// Another program may delete the lock file while its holder has it, and a waiter then gets the lock of a file that no
// longer has a name: it locks the file that the name holds now, which any other process that locks the name finds.
TEST_F(HostFiles, AWaiterWhoseLockFileWasDeletedLocksTheFileThatTheNameHoldsNow) {
    std::unique_ptr<FileLock> holder = pc.system.lock_file(lock, 0ms);
    std::atomic<bool> waiting = false;
    std::atomic<bool> holding = false;
    std::atomic<bool> done = false;
    const std::jthread waiter([&] {
        waiting = true;
        const std::unique_ptr<FileLock> held = pc.system.lock_file(lock, 10s);
        holding = true;
        // Until the test has looked, or has given up on it.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(eventually([&] { return waiting.load(); }));
    std::this_thread::sleep_for(100ms);
    std::filesystem::remove(lock);
    holder.reset();
    ASSERT_TRUE(eventually([&] { return holding.load(); })) << "the waiter did not take the lock";
    const int named = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(named, 0) << "the name holds no file";
    EXPECT_NE(flock(named, LOCK_EX | LOCK_NB), 0) << "the name's file is free";
    if (named >= 0) close(named);
    done = true;
}

// A holder's lock outlasts a deletion of its file: a locker that comes meanwhile makes a new file at the name, and
// still waits for the holder.
TEST_F(HostFiles, ALockFileDeletedWhileItIsHeldLetsNoOtherLockerIn) {
    const std::unique_ptr<FileLock> holder = pc.system.lock_file(lock, 0ms);
    std::filesystem::remove(lock);
    EXPECT_THAT([&] { pc.system.lock_file(lock, 100ms); }, FailsWithCode(lock_violation_code));
    EXPECT_TRUE(path_exists(to_text(lock)));
}

class HostSettings : public ApplicationTest {};

// A save takes bytes that it expects without a look at the host's processes, but not bytes that did not load: an
// editor that began to save them in place since the load is waited for, and they are not replaced meanwhile.
TEST_F(HostSettings, ASaveOverBrokenBytesWaitsForTheirWriter) {
    _ensure_settings_dir(app);
    const std::string file = app.folders.get().SETTINGS_FILE;
    write_file(file, "{\"player\": 1,");
    {
        SettingsTransaction transaction(app);
        ASSERT_EQ(transaction.load().found, SettingsLoad::Found::unloadable);
        const int editor = open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(editor, 0);
        transaction.replace({{"mine", 1}}, SettingsTransaction::Expected::the_loaded_bytes);
        EXPECT_EQ(transaction.commit(), std::optional<bool>(false));
        close(editor);
    }
    EXPECT_EQ(read_file(file), "{\"player\": 1,");
    SettingsTransaction transaction(app);
    ASSERT_EQ(transaction.load().found, SettingsLoad::Found::unloadable);
    transaction.replace({{"mine", 1}}, SettingsTransaction::Expected::the_loaded_bytes);
    EXPECT_EQ(transaction.commit(), std::optional<bool>(true));
}

}  // namespace
}  // namespace kestrova
