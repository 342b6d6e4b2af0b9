#include <tlhelp32.h>

#include <thread>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/windows/command_line.h"
#include "platform/windows/elevation.h"
#include "platform/windows/handles.h"
#include "platform/windows/pc.h"
#include "platform/windows/program_search.h"
#include "platform/windows/text.h"
#include "tests/support/errors.h"
#include "tests/support/eventually.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

class RealSystem : public testing::Test {
protected:
    windows::Pc pc;
    TemporaryFolder disk;
};

TEST_F(RealSystem, KnowsItsFoldersLocaleAndAddresses) {
    EXPECT_EQ(pc.system.special_folder(25), R"(C:\users\Public\Desktop)");
    EXPECT_EQ(pc.system.special_folder(0xFE), std::nullopt);
    EXPECT_EQ(pc.system.locale(), "zh-TW");
    EXPECT_THAT(pc.system.resolve_ipv4("127.0.0.7"),
                testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each("127.0.0.7")));
}

TEST_F(RealSystem, ReplacesAFileOrLeavesItWhole) {
    const std::string source = disk / "新.tmp";
    const std::string target = disk / "設定.json";
    write_file(source, "new");
    write_file(target, "old");
    pc.system.replace_file(source, target);
    EXPECT_THAT([&] { pc.system.replace_file(source, target); }, FailsAs(SystemError::Kind::missing));
    EXPECT_EQ(read_file(target), "new");
}

TEST_F(RealSystem, PlacesAFileOnlyWhereNothingIs) {
    const std::string source = disk / "新.tmp";
    const std::string target = disk / "設定.json.broken";
    write_file(source, "copy");
    write_file(target, "earlier");
    EXPECT_THROW(pc.system.move_without_replacing(source, target), SystemError);
    EXPECT_EQ(read_file(target), "earlier");
    pc.system.move_without_replacing(source, disk / "設定.json.broken.2");
    EXPECT_EQ(read_file(disk / "設定.json.broken.2"), "copy");
    EXPECT_FALSE(path_exists(source));
}

TEST_F(RealSystem, CreatesAFileUnlessAnotherProcessHoldsIt) {
    const std::string file = disk / "新.tmp";
    const std::string bytes = std::string("a\0\r\n", 4) + std::string(3'000'000, 'x');
    write_file(file, "earlier, and longer than what comes");
    pc.system.create_file(file, bytes);
    EXPECT_EQ(read_file(file), bytes);

    const windows::KernelHandle exclusive =
        windows::own(CreateFileW(windows::widen(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_THAT([&] { pc.system.create_file(file, "x"); }, FailsAs(SystemError::Kind::refused));
}

// A process that saves the file is killed while its rename is refused, as it may be at any moment: the next save
// removes the sibling that it left, and only once it no longer runs.
TEST_F(RealSystem, WhatAKilledSaveLeftIsRemovedByTheNextSave) {
    const std::string file = disk / "設定.json";
    write_file(file, "old");
    std::optional<windows::KernelHandle> held =
        windows::own(CreateFileW(to_path(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));

    const auto child = to_path(windows::own_executable()).parent_path() / "test_child.exe";
    std::wstring line = windows::widen(windows::command_line({to_text(child), "save", file}));
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(
        CreateProcessW(child.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    CloseHandle(started.hThread);
    windows::KernelHandle process(started.hProcess);
    const std::string prefix = "設定.json." + std::to_string(started.dwProcessId) + ".";
    const auto left = [&] {
        return std::ranges::count_if(disk.names(), [&](const std::string& name) { return name.starts_with(prefix); });
    };
    const bool written = eventually([&] { return left() == 1; });
    EXPECT_TRUE(pc.system.real_process_runs(started.dwProcessId));
    TerminateProcess(process.get(), 1);
    ASSERT_EQ(WaitForSingleObject(process.get(), 30'000), WAIT_OBJECT_0);
    ASSERT_TRUE(written) << "the child's sibling, " << prefix << "N.tmp";
    EXPECT_FALSE(pc.system.real_process_runs(started.dwProcessId));
    process.reset();
    EXPECT_FALSE(pc.system.real_process_runs(started.dwProcessId));
    // Wine keeps an ended process for a moment after its last handle is closed; then no process has its id.
    const auto has_no_process = [id = started.dwProcessId] {
        const HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, id);
        if (opened == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
        CloseHandle(opened);
        return false;
    };
    ASSERT_TRUE(eventually(has_no_process)) << "the ended child's id " << started.dwProcessId << " still opens";
    EXPECT_FALSE(pc.system.real_process_runs(started.dwProcessId));
    EXPECT_TRUE(pc.system.real_process_runs(pc.system.real_process_id()));

    EXPECT_EQ(left(), 1);
    held.reset();
    replace_contents(pc.system, file, "new");
    EXPECT_EQ(disk.names(), std::set<std::string>{"設定.json"});
    EXPECT_EQ(read_file(file), "new");
}

// Ids come again under Wine after its server restarts: a sibling that was written before the process of its id started
// is no running writer's, while one written since may be that process's own.
TEST_F(RealSystem, ASiblingOlderThanTheProcessOfItsIdIsRemoved) {
    const std::string file = disk / "設定.json";
    const std::string own = std::to_string(pc.system.real_process_id());
    const std::string earlier = "設定.json." + own + ".1.tmp";
    const std::string since = "設定.json." + own + ".2.tmp";
    for (const std::string& name : {earlier, since}) {
        write_file(disk / name, "{\"half");
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(to_path(disk / earlier), now - std::chrono::hours(1));
    replace_contents(pc.system, file, "new");
    EXPECT_EQ(disk.names(), (std::set<std::string>{"設定.json", since}));
}

TEST_F(RealSystem, ReadsAFileThatOthersHoldAndTellsAMissingOneApart) {
    const std::string file = disk / "設定.json";
    EXPECT_EQ(pc.system.read_shared(file), std::nullopt);
    EXPECT_EQ(pc.system.read_shared(disk / "missing/設定.json"), std::nullopt);
    write_file(file, "{}");

    constexpr DWORD everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const auto holding = [&](DWORD share) {
        return windows::own(CreateFileW(windows::widen(file).c_str(), GENERIC_READ | DELETE, share, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    };
    {
        const windows::KernelHandle renamer = holding(everything);
        EXPECT_EQ(pc.system.read_shared(file), "{}");
    }
    {
        const windows::KernelHandle exclusive = holding(0);
        EXPECT_THAT([&] { pc.system.read_shared(file); }, FailsAs(SystemError::Kind::refused));
    }
    EXPECT_THAT([&] { pc.system.read_shared(disk.path()); }, FailsAs(SystemError::Kind::refused));
}

// Another process appends to the file after the first two reads: the third sees it whole, and its size.
TEST_F(RealSystem, AFileThatAWriterGrowsWhileItIsReadIsReadAgainUntilItHoldsStill) {
    const std::string file = disk / "設定.json";
    write_file(file, "{");
    const auto opened = windows::own(CreateFileW(to_path(file).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, 0, nullptr));
    const std::string child = to_text(to_path(windows::own_executable()).parent_path() / "test_child.exe");
    std::vector<std::string> appended{"}", "\n"};
    int reads = 0;
    const auto writer_grows_it = [&] {
        ++reads;
        if (appended.empty()) return;
        ASSERT_EQ(pc.commands.run({child, "append", file, appended.front()}).status, 0U);
        appended.erase(appended.begin());
    };

    EXPECT_EQ(windows::read_whole(opened.get(), writer_grows_it), "{}\n");
    EXPECT_EQ(reads, 3);
}

TEST_F(RealSystem, ReadsAFileHeldStillOnlyWhileNoOtherHandleMayWriteIt) {
    const std::string file = disk / "設定.json";
    EXPECT_EQ(pc.system.read_unless_being_written(file), std::nullopt);
    write_file(file, "{}");

    constexpr DWORD everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const auto holding = [&](DWORD access) {
        return windows::own(
            CreateFileW(windows::widen(file).c_str(), access, everything, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    {
        // Another reader, or a rename under way, lets it be read.
        const windows::KernelHandle reader = holding(GENERIC_READ | DELETE);
        EXPECT_EQ(pc.system.read_unless_being_written(file), "{}");
    }
    {
        // A program that saves in place has it open for writing, however much it shares.
        const windows::KernelHandle writer = holding(GENERIC_WRITE);
        EXPECT_THAT([&] { pc.system.read_unless_being_written(file); }, FailsAs(SystemError::Kind::refused));
        EXPECT_EQ(pc.system.read_shared(file), "{}");
    }
    EXPECT_EQ(pc.system.read_unless_being_written(file), "{}");
}

using namespace std::chrono_literals;

auto FailsWithCode(std::uint32_t code) {
    return testing::Throws<SystemError>(testing::Property(&SystemError::code, code));
}

/// The threads of this process, and its handles.
std::pair<int, DWORD> threads_and_handles() {
    const windows::KernelHandle snapshot = windows::own(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{.dwSize = sizeof(THREADENTRY32)};
    int threads = 0;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++threads;
    }
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return {threads, handles};
}

TEST_F(RealSystem, TheLockIsWaitedForUntilItsDeadlineAndLeavesNothingBehind) {
    const std::string lock = disk / "設定.json.lock";
    std::unique_ptr<FileLock> held = pc.system.lock_file(lock, 0ms);
    // No other program deletes it while it is held.
    EXPECT_FALSE(DeleteFileW(windows::widen(lock).c_str()));
    EXPECT_TRUE(path_exists(lock));

    const auto before = threads_and_handles();
    for (int wait = 0; wait < 50; ++wait) {
        ASSERT_THAT([&] { pc.system.lock_file(lock, 10ms); }, FailsWithCode(ERROR_LOCK_VIOLATION));
    }
    EXPECT_EQ(threads_and_handles(), before);

    const std::jthread holder([&] {
        Sleep(200);
        held.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(pc.system.lock_file(lock, 5s), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
}

TEST_F(RealSystem, ALockFileThatAnotherProgramHoldsOpenIsWaitedForWithinThePatience) {
    const std::string lock = disk / "設定.json.lock";
    write_file(lock, "");
    std::optional<windows::KernelHandle> scanner =
        windows::own(CreateFileW(windows::widen(lock).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    const auto refused = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { pc.system.lock_file(lock, 200ms); }, FailsAs(SystemError::Kind::refused));
    EXPECT_GE(std::chrono::steady_clock::now() - refused, 200ms);

    const std::jthread lets_go([&] {
        Sleep(300);
        scanner.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(pc.system.lock_file(lock, 5s), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
}

/// A link of the host's, to `target`: Wine makes none itself, but starts the host's own programs, and does not wait
/// for them. The link is there once the marker beside it is.
void make_host_link(const std::string& target, const std::string& link) {
    using UnixName = char* CDECL(const wchar_t*);
    const auto unix_name = windows::system_function<UnixName>(L"kernel32.dll", "wine_get_unix_file_name");
    const auto host_path = [&](const std::string& path) {
        char* name = unix_name(windows::widen(path).c_str());
        const std::string text(name);
        HeapFree(GetProcessHeap(), 0, name);
        return text;
    };
    const std::string marker = link + ".made";
    const std::string script = "ln -s \"$0\" \"$1\" && touch \"$2\"";
    std::wstring line = windows::widen(windows::command_line(
        {"start.exe", "/unix", "/bin/sh", "-c", script, host_path(target), host_path(link), host_path(marker)}));
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    ASSERT_TRUE(eventually([&] { return path_exists(marker); })) << "no link at " << link;
}

// The folder is the player's, and the program runs as administrator: it makes nothing where a link points.
TEST_F(RealSystem, TheLockIsOfAPlainFileAtItsNameAlone) {
    const std::string linked = disk / "設定.json.lock";
    const std::string folder = disk / "其他.json.lock";
    const std::string elsewhere = disk / "elsewhere";
    const std::vector<std::tuple<std::string, std::function<void()>, std::string, std::uint32_t>> cases{
        {"a link to a missing file", [&] { make_host_link(elsewhere, linked); }, linked, 1920},
        {"a folder", [&] { std::filesystem::create_directory(to_path(folder)); }, folder, 1920},
        {"a file in the folder's place", [&] { write_file(disk / "file", ""); }, disk / "file/設定.json.lock",
         ERROR_PATH_NOT_FOUND},
    };
    for (const auto& [name, make, path, code] : each_row(cases)) {
        SCOPED_TRACE(name);
        make();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { pc.system.lock_file(path, 5s); }, FailsWithCode(code));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_FALSE(path_exists(elsewhere));
    }
}

TEST_F(RealSystem, TimerRequestsAndPrioritiesReachWindows) {
    EXPECT_TRUE(pc.system.begin_timer_period(1));
    pc.system.end_timer_period(1);
    EXPECT_FALSE(pc.system.begin_timer_period(0));
    EXPECT_TRUE(pc.system.request_timer_resolution(5000, true));
    EXPECT_TRUE(pc.system.request_timer_resolution(5000, false));
    EXPECT_FALSE(pc.system.request_timer_resolution(5000, false));

    for (const auto& [priority_class, priority] : each_row({std::pair{128U, 2}, {32U, 0}})) {
        pc.system.set_priority_class(priority_class);
        pc.system.set_thread_priority(priority);
        EXPECT_EQ(pc.system.priority_class(), priority_class);
        EXPECT_EQ(pc.system.thread_priority(), priority);
    }
}

/// What the program last asked of the shell.
struct ShellCall {
    HWND window;
    std::wstring verb, file;
    std::optional<std::wstring> parameters;
    const wchar_t* folder;
    int show;
};
ShellCall shell_call;

HINSTANCE WINAPI record_shell_call(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                   INT show) {
    shell_call = {window, verb, file, parameters ? std::optional<std::wstring>(parameters) : std::nullopt,
                  folder, show};
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

TEST(Elevation, AsksTheShellToRunTheProgramAsAdministratorWithItsArgumentsQuoted) {
    windows::start_elevated_through(&record_shell_call, R"(C:\Program Files\Kestrova 優化\python.exe)",
                                    {R"(C:\Kestrova 1\core.pyd)", R"(C:\a\)", R"(D:\資料 夾\)"});
    EXPECT_EQ(shell_call.window, nullptr);
    EXPECT_EQ(shell_call.verb, L"runas");
    EXPECT_EQ(shell_call.file, LR"(C:\Program Files\Kestrova 優化\python.exe)");
    EXPECT_EQ(shell_call.parameters, LR"("C:\Kestrova 1\core.pyd" C:\a\ "D:\資料 夾\\")");
    EXPECT_EQ(shell_call.folder, nullptr);
    EXPECT_EQ(shell_call.show, SW_SHOWNORMAL);

    windows::start_elevated_through(&record_shell_call, "KestrovaOptimizer.exe", {});
    EXPECT_EQ(shell_call.file, L"KestrovaOptimizer.exe");
    EXPECT_EQ(shell_call.parameters, std::nullopt);

    shell_call = {};
    EXPECT_THROW(
        windows::start_elevated_through(&record_shell_call, "KestrovaOptimizer.exe", {std::string("cut\0short", 9)}),
        std::invalid_argument);
    EXPECT_EQ(shell_call.verb, L"");
}

TEST_F(RealSystem, EmptyVariableDiffersFromAMissingOne) {
    for (const std::string& value : {std::string(), std::string(3000, 'x') + "尾"}) {
        SetEnvironmentVariableW(L"KESTROVA_PROBE", windows::widen(value).c_str());
        EXPECT_EQ(pc.environment.get("kestrova_probe"), value);
    }
    pc.environment.unset("KESTROVA_PROBE");
    EXPECT_EQ(pc.environment.get("KESTROVA_PROBE"), std::nullopt);
    EXPECT_NO_THROW(pc.environment.unset("KESTROVA_PROBE"));
}

TEST_F(RealSystem, ConsolePrintsUtf8OrDropsTheLine) {
    const std::string log = disk / "log.txt";
    const windows::KernelHandle file =
        windows::own(CreateFileW(windows::widen(log).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, CREATE_NEW, 0, nullptr));
    const HANDLE first_output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    pc.console.print("dropped");
    SetStdHandle(STD_OUTPUT_HANDLE, file.get());
    pc.console.print("[熱切換] one\ntwo");
    SetStdHandle(STD_OUTPUT_HANDLE, first_output);
    EXPECT_EQ(read_file(log), "[熱切換] one\r\ntwo\r\n");
}

}  // namespace
}  // namespace kestrova
