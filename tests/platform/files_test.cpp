#include "platform/files.h"

#include <thread>

#include "tests/support/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using Refusals = int simulated::System::State::*;

class FileTries : public PcTest {
protected:
    FileTries() { write_file(to_path(file), "old"); }

    /// Refuses the calls of one kind from now, and lets them go after `duration` of real time.
    std::jthread refuse_for(Refusals refusals, std::chrono::milliseconds duration) {
        (*pc.system.state.lock()).*refusals = 1'000'000;
        return std::jthread([this, refusals, duration] {
            std::this_thread::sleep_for(duration);
            (*pc.system.state.lock()).*refusals = 0;
        });
    }

    TemporaryFolder disk;
    const std::string file = disk / "設定.json";
};

// The simulated PC's disk is real, and so are the processes that hold its files: its pauses take real time.
TEST_F(FileTries, AFileRefusedForAStretchOfRealTimeIsWaitedFor) {
    const auto read = [&] {
        return try_for(pc.system, 500ms, [&] { return pc.system.read_shared(to_path(file)).value(); });
    };
    const auto replace = [&] {
        replace_contents(pc.system, file, "new");
        return read_file(to_path(file));
    };
    const std::vector<std::tuple<Refusals, std::function<std::string()>, std::string>> cases{
        {&simulated::System::State::refused_reads, read, "old"},
        {&simulated::System::State::refused_creations, replace, "new"},
        {&simulated::System::State::refused_replaces, replace, "new"},
    };
    for (const auto& [refusals, call, bytes] : each_row(cases)) {
        const auto start = std::chrono::steady_clock::now();
        const std::jthread holder = refuse_for(refusals, 200ms);
        EXPECT_EQ(call(), bytes);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
        EXPECT_EQ(disk.names(), std::set<std::string>{"設定.json"});
    }
}

TEST_F(FileTries, ARefusedCreationIsTriedAgainAsTheRenameIsAndCountsTheSameClock) {
    for (const Refusals refusals :
         each_row({&simulated::System::State::refused_creations, &simulated::System::State::refused_replaces})) {
        pc.reset();
        (*pc.system.state.lock()).*refusals = 3;
        replace_contents(pc.system, file, "new");
        EXPECT_EQ(read_file(to_path(file)), "new");
        EXPECT_EQ(pc.system.journal(), std::vector<std::string>(3, "wait 20"));
        EXPECT_EQ(pc.system.now(), 60ms);
    }

    pc.reset();
    pc.system.state.lock()->refused_creations = 1'000'000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { replace_contents(pc.system, file, "lost"); }, FailsAs(SystemError::Kind::refused));
    EXPECT_GE(std::chrono::steady_clock::now() - start, held_file_patience);
    EXPECT_EQ(pc.system.journal().size(), held_file_patience / held_file_pause);
    EXPECT_EQ(read_file(to_path(file)), "new");
    EXPECT_EQ(disk.names(), std::set<std::string>{"設定.json"});

    pc.reset();
    pc.system.state.lock()->refused_creations = 2;
    EXPECT_EQ(place_contents(
                  pc.system, [&](int n) { return file + ".broken." + std::to_string(n); }, 3, "copy"),
              file + ".broken.1");
    EXPECT_EQ(pc.system.journal(), std::vector<std::string>(2, "wait 20"));
}

TEST(Files, BytesComeBackUnchangedUnderAChineseName) {
    const TemporaryFolder folder;
    const std::string bytes = std::string("a\n\r\n\x1a\0b", 7) + std::string(40000, 'x');
    write_file(to_path(folder / "設定.txt"), bytes);

    EXPECT_EQ(read_file(to_path(folder / "設定.txt")), bytes);
    EXPECT_EQ(to_text(std::filesystem::directory_iterator(to_path(folder.path()))->path().filename()), "設定.txt");
}

TEST(Files, WhatCannotBeReadOrWrittenIsAnError) {
    const TemporaryFolder folder;
    EXPECT_THROW(read_file(to_path(folder / "missing")), std::system_error);
    EXPECT_THROW(read_file(to_path(folder.path())), std::system_error);
    EXPECT_THROW(write_file(to_path(folder / "missing/file"), "x"), std::system_error);
}

}  // namespace
}  // namespace kestrova
