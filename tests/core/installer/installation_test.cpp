#include "core/installer/installer_mode.h"
#include "tests/core/installer/installer_fixture.h"

namespace kestrova {
namespace {

using namespace testing;
using Installation = InstallerTest;

TEST_F(Installation, LeavesACopyThatStartsAsTheDesktopProgram) {
    const auto written = std::filesystem::last_write_time(to_path(program.executable)) - std::chrono::hours(48);
    std::filesystem::last_write_time(to_path(program.executable), written);

    ASSERT_TRUE(install(folder));

    EXPECT_THAT(contents_of(folder), ElementsAre("KestrovaOptimizer.exe", "optimizer_config.txt"));
    EXPECT_EQ(read_file(installed), image);
    EXPECT_EQ(std::filesystem::last_write_time(to_path(installed)), written);
    EXPECT_EQ(pc.registry.value(uninstall_entry, "UninstallString"), RegistryValue('"' + installed + "\" /uninstall"));
    EXPECT_THAT(pc.commands.lines(),
                ElementsAre(HasSubstr("Stop-Process"), StartsWith("wmic"), HasSubstr(desktop_link),
                            AllOf(HasSubstr(start_menu_link), HasSubstr("TargetPath = '" + installed),
                                  HasSubstr("KestrovaOptimizer.KestrovaOptimizer.1"))));
    EXPECT_THAT(pc.system.journal(), ElementsAre("wait 500", "notify_shell"));
    const auto stage = [](const char* text) { return Field(&ui::Popup::texts, ElementsAre("", text)); };
    EXPECT_THAT(toolkit.popups, ElementsAre(stage("Creating directories..."), stage("Copying files..."),
                                            stage("Creating shortcuts..."), stage("Registering application...")));

    EXPECT_TRUE(is_installer_mode(app));
    program.executable = installed;
    EXPECT_FALSE(is_installer_mode(app));
}

TEST_F(Installation, ReplacesAnEarlierCopyAndMakesOnlyTheTickedShortcuts) {
    put_file(installed, "an earlier version");
    put_file(config, "INSTALLER_MODE=True");

    ASSERT_TRUE(install(join_path(folder, ""), true, false));

    EXPECT_EQ(read_file(installed), image);
    EXPECT_TRUE(is_marked_installed(folder));
    EXPECT_THAT(pc.commands.lines(), ElementsAre(_, _, HasSubstr(desktop_link)));
    EXPECT_TRUE(path_exists(start_menu_folder));
}

TEST_F(Installation, RefusesBeforeItCreatesAnything) {
    const std::set<std::string> before = contents_of(disk.path());
    for (const std::string& path : {std::string(), std::string("bare"), disk / "no/parent", join_path(folder, "")}) {
        EXPECT_FALSE(install(path)) << path;
        EXPECT_THAT(shown_error(), ElementsAre("Specified path does not exist"));
    }

    EXPECT_FALSE(install_application(app, {}));
    EXPECT_THAT(shown_error(), ElementsAre(AllOf(StartsWith("Installation failed: "), HasSubstr("-INSTALL_PATH-"))));

    program.packaged = false;
    EXPECT_FALSE(install(folder));
    EXPECT_THAT(shown_error(), ElementsAre("請使用正式安裝包執行安裝程式（目前為腳本模式）。"));

    pc.system.state.lock()->admin = false;
    EXPECT_THROW(install(folder), ExitRequest);
    EXPECT_THAT(pc.system.journal(), ElementsAre("start_elevated " + program.executable));

    pc.system.state.lock()->broken.insert("start_elevated");
    EXPECT_FALSE(install(folder));
    EXPECT_THAT(shown_error(), ElementsAre("Insufficient Permission", HasSubstr("[WinError")));

    EXPECT_EQ(contents_of(disk.path()), before);
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

TEST_F(Installation, AFailedCopyLeavesTheInstalledExecutableWhole) {
    put_file(installed, "an earlier version");
    pc.system.state.lock()->broken.insert("replace_file");

    EXPECT_FALSE(install(folder));

    EXPECT_THAT(shown_error(), ElementsAre(StartsWith("Installation failed: [WinError")));
    EXPECT_THAT(contents_of(folder), ElementsAre("KestrovaOptimizer.exe"));
    EXPECT_EQ(read_file(installed), "an earlier version");
}

TEST_F(Installation, FailsOntoTheRunningFile) {
    EXPECT_FALSE(install(join_path(disk / "Downloads", ".")));

    EXPECT_THAT(shown_error(), ElementsAre(HasSubstr("the same file")));
    EXPECT_THAT(contents_of(disk / "Downloads"), ElementsAre("KestrovaOptimizer.exe"));
    EXPECT_EQ(read_file(program.executable), image);
}

TEST_F(Installation, FailsWhenTheCopyCannotBeMarkedAsInstalled) {
    put_file(join_path(config, "in the way"));

    EXPECT_FALSE(install(folder));

    EXPECT_THAT(shown_error(), ElementsAre(StartsWith("Installation failed: ")));
    EXPECT_FALSE(pc.registry.has(uninstall_entry));
}

TEST_F(Installation, FailedShortcutsAndRegistrationAreOnlyPrinted) {
    pc.commands.answer("CreateShortcut", {.status = 1, .err = "no"});
    pc.registry.deny(uninstall_entry);

    EXPECT_TRUE(install(folder));

    EXPECT_THAT(pc.console.lines(),
                ElementsAre("桌面快捷方式創建失敗：PowerShell 創建快捷方式失敗: no",
                            "開始選單快捷方式創建失敗：PowerShell 創建快捷方式失敗: no", "應用程式註冊過程中發生錯誤：",
                            StartsWith("ARP (解除安裝) 註冊失敗: "), StartsWith("Shell notification sent")));
}

TEST_F(Installation, TriesBothToolsToEndOtherCopiesAndSparesItself) {
    pc.commands.answer("", {.failure = simulated::Answer::Failure::not_found});

    _try_kill_existing_app(machine, R"(a'b\c)");

    EXPECT_THAT(pc.commands.journal(),
                ElementsAre(Words{"powershell", "-NoProfile", "-Command",
                                  R"(Get-Process -Name 'a''b\c' -ErrorAction SilentlyContinue | )"
                                  "Where-Object { $_.Id -ne 4242 } | Stop-Process -Force"},
                            Words{"wmic", "process", "where", R"(name='a\'b\\c.exe' and ProcessId!=4242)", "call",
                                  "terminate"}));
}

}  // namespace
}  // namespace kestrova
