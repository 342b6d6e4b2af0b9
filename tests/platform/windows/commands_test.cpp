#include "platform/windows/commands.h"

#include <optional>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"
#include "platform/windows/environment.h"
#include "platform/windows/handles.h"
#include "platform/windows/program_search.h"
#include "platform/windows/text.h"
#include "tests/support/errors.h"
#include "tests/support/eventually.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::StrCaseEq;

void set_variable(const std::string& name, const std::string& value) {
    windows::check(SetEnvironmentVariableW(windows::widen(name).c_str(), windows::widen(value).c_str()));
}

class RealCommands : public testing::Test {
protected:
    ~RealCommands() override {
        fs::current_path(first_folder);
        set_variable("PATH", first_path);
        for (const fs::path& file : planted) {
            fs::remove(file);
        }
    }

    void plant(const fs::path& file) {
        fs::create_directories(file.parent_path());
        fs::copy_file(to_path(child), planted.emplace_back(file));
    }

    /// The lines that the child's action "report" leaves. The child renames the file into place whole, but the rename
    /// may hold it a moment longer and refuse a read, which is then tried again.
    std::vector<std::string> await_report() const {
        std::optional<std::string> contents;
        std::string refusal;
        const bool read = eventually([&] {
            try {
                contents = read_file(report);
            } catch (const std::system_error& error) {
                refusal = error.what();
            }
            return contents.has_value();
        });
        if (!read) throw std::runtime_error("the child's report could not be read in time: " + refusal);
        return split(*contents, "\n");
    }

    windows::Commands commands;
    TemporaryFolder disk;
    const std::string report = disk / "report.txt";
    const fs::path own_folder = to_path(windows::own_executable()).parent_path();
    const std::string child = to_text(own_folder / "test_child.exe");
    const fs::path first_folder = fs::current_path();
    const std::string first_path = windows::Environment().get("PATH").value();
    std::vector<fs::path> planted;
};

TEST_F(RealCommands, AwkwardArgumentsArriveUnchanged) {
    const Words awkward{"",        "two words", "tab\there",   "line\nbreak",     R"(say "hi")",     R"(")",
                        R"(end\)", R"(a b\\)",  R"(\\"x\" y)", R"(C:\a b\c.exe)", "name=乙太網路 2", "%PATH% & | ^ * ?",
                        ""};
    Words words{child, "echo"};
    words.insert(words.end(), awkward.begin(), awkward.end());
    EXPECT_EQ(split(commands.run(words).out.bytes, "\x1F"), awkward);
    EXPECT_THROW(commands.run({child, "echo", std::string("cut\0short", 9)}), std::invalid_argument);
}

TEST_F(RealCommands, MegabyteOnEachPipeDoesNotHang) {
    const CommandResult result = commands.run({child, "flood"}, 120s);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.bytes == std::string(1 << 20, 'o'));
    EXPECT_TRUE(result.err.bytes == std::string(1 << 20, 'e'));
}

TEST_F(RealCommands, OutputIsReadInTheSystemsCodePage) {
    ASSERT_EQ(GetACP(), 950U);
    const CommandResult result = commands.run({child, "big5"});
    EXPECT_EQ(result.status, 0xFFFFFFFF);
    EXPECT_EQ(result.out.text(), "預設閘道\nb\nc\n");
    EXPECT_EQ(result.err.decoded, std::nullopt);
    EXPECT_EQ(commands.decode(result.err.bytes), "預 TTL=64");
}

TEST_F(RealCommands, ChildThatOutlastsItsLimitIsEnded) {
    // The child holds its file open from its start, so only its end lets the file go. A limit that passes before the
    // child has even started, as on a loaded machine, would prove nothing, and is doubled.
    for (auto limit = 1s; !fs::exists(to_path(report)); limit *= 2) {
        ASSERT_LE(limit, 16s) << "the child never opened its file";
        EXPECT_THAT([&] { commands.run({child, "hang", report}, limit); }, FailsAs(SystemError::Kind::timed_out));
    }
    EXPECT_NO_THROW(fs::remove(to_path(report)));
    EXPECT_FALSE(fs::exists(to_path(report)));
}

TEST_F(RealCommands, ChildInheritsNoStrayHandle) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof inheritable, .bInheritHandle = TRUE};
    const windows::KernelHandle event = windows::own(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    EXPECT_EQ(commands.run({child, "signal", std::to_string(reinterpret_cast<std::uintptr_t>(event.get()))}).status, 0);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), DWORD{WAIT_TIMEOUT});
}

TEST_F(RealCommands, NotFoundDiffersFromOtherFailures) {
    write_file(disk / "broken.exe", "no program");
    const auto missing = FailsAs(SystemError::Kind::missing);
    EXPECT_THAT([&] { commands.run({"no_such_tool"}); }, missing);
    EXPECT_THAT([&] { commands.start({{disk / "gone.exe"}}); }, missing);
    EXPECT_THAT([&] { commands.start({{disk / "gone.bat"}, Launch::Kind::batch_file}); }, missing);
    EXPECT_THAT([&] { commands.run({disk / "broken.exe"}); }, FailsAs(SystemError::Kind::other));
}

TEST_F(RealCommands, ProgramPlantedInOwnOrWorkingFolderIsNotRun) {
    plant(own_folder / "planted.exe");
    plant(to_path(disk / "planted.exe"));
    fs::current_path(to_path(disk.path()));
    const std::string traps = ".;;" + to_text(own_folder) + ";" + disk.path() + "\\";
    set_variable("PATH", traps);
    EXPECT_THAT([&] { commands.run({"planted", "where"}); }, FailsAs(SystemError::Kind::missing));

    plant(to_path(disk / "工具 1\\planted.exe"));
    set_variable("PATH", traps + ";\"" + disk / "工具 1" + '"');
    EXPECT_THAT(commands.run({"planted", "where"}).out.bytes, StrCaseEq(disk / "工具 1\\planted.exe"));
}

TEST_F(RealCommands, WindowsOwnToolsComeBeforePath) {
    set_variable("PATH", disk.path());
    for (const std::string tool : {"netsh", "powershell", "wmic"}) {
        plant(to_path(disk / (tool + ".exe")));
        EXPECT_THAT(windows::find_program(tool), testing::StartsWith(windows::system_folder()));
    }
}

TEST_F(RealCommands, StartedProgramGetsOurFolderAndOurVariablesWithTheChanges) {
    set_variable("Kestrova_Replaced", "old");
    set_variable("KESTROVA_KEPT", "kept");
    commands.start({.words = {child, "report", report, "KESTROVA_REPLACED", "KESTROVA_KEPT", "KESTROVA_NEW"},
                    .environment = {{"KESTROVA_REPLACED", "新"}, {"KESTROVA_NEW", "a=b"}}});
    EXPECT_THAT(await_report(), ElementsAre(to_text(first_folder), "新", "kept", "a=b"));
    EXPECT_EQ(windows::Environment().get("KESTROVA_REPLACED"), "old");
}

TEST_F(RealCommands, ShellCommandStartsInTheSystemFolder) {
    commands.start({{child, "report", report}, Launch::Kind::shell});
    EXPECT_THAT(await_report(), ElementsAre(StrCaseEq(windows::system_folder())));
}

TEST_F(RealCommands, BatchFileRunsFromAnyPathAndStartsInTheSystemFolder) {
    const std::string script = disk / "王 & (1) 100% ^!.bat";
    write_file(script, "@\"%CHILD%\" report \"%REPORT%\"\r\n");
    commands.start({{script}, Launch::Kind::batch_file, {{"CHILD", child}, {"REPORT", report}}});
    EXPECT_THAT(await_report(), ElementsAre(StrCaseEq(windows::system_folder())));
}

}  // namespace
}  // namespace kestrova
