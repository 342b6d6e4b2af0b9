#include "core/installer/uninstallation.h"

#include "platform/strings.h"
#include "tests/core/installer/installer_fixture.h"

namespace kestrova {
namespace {

using namespace testing;

/// The installed copy, started to uninstall itself. What its batch file does is tested with a real cmd.
class Uninstallation : public InstallerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(install(join_path(disk / ".", "我的 Games")));
        put_file(desktop_link);
        put_file(start_menu_link);
        program.executable = installed;
        pc.console.clear();
    }

    void uninstall() {
        toolkit.answers = {true};
        uninstall_application(app);
    }

    /// The paths that the latest batch file was given.
    std::vector<std::string> doomed_paths() const {
        std::vector<std::string> paths;
        const std::vector<Launch> launches = pc.commands.launches();
        for (const auto& [variable, path] : launches.at(launches.size() - 1).environment) {
            paths.push_back(path);
        }
        return paths;
    }

    const std::string script = join_path(disk / "Temp", "unins_ko.bat");
};

TEST_F(Uninstallation, ChangesNothingWithoutAYes) {
    const auto before = std::pair(pc.registry.snapshot(), contents_of(disk.path()));
    uninstall_application(app);
    EXPECT_EQ(std::pair(pc.registry.snapshot(), contents_of(disk.path())), before);
    EXPECT_EQ(toolkit.popups.back().title, "解除安裝 Kestrova Zuredader");
}

TEST_F(Uninstallation, RemovesWhatWasInstalledAndMayBeRepeated) {
    const KeyPath registered = software_key("RegisteredApplications");
    pc.registry.put(registered, {{"Another", "program"}});
    put_file(join_path(start_menu_folder, "more/links.lnk"));

    for (int round = 0; round < 2; ++round) {
        uninstall();
        EXPECT_THAT(toolkit.popups.back().texts, ElementsAre("Kestrova Zuredader 已成功解除安裝。"));
    }

    EXPECT_FALSE(pc.registry.has(uninstall_entry));
    EXPECT_THAT(pc.registry.snapshot(), Contains(Key(HasSubstr("Kestrova"))).Times(1));
    EXPECT_TRUE(pc.registry.has(software_key("KestrovaOptimizer")));
    EXPECT_THAT(pc.registry.values(registered), ElementsAre(Key("Another")));
    EXPECT_FALSE(path_exists(desktop_link) || path_exists(start_menu_folder));
    EXPECT_THAT(pc.console.lines(), ElementsAre(StartsWith("Shell notification"), StartsWith("Shell notification")));
    EXPECT_THAT(pc.commands.launches().back(), FieldsAre(Words{script}, Launch::Kind::batch_file, _));
    EXPECT_THAT(doomed_paths(), ElementsAre(installed, config, folder, script));
}

TEST_F(Uninstallation, AnUnmarkedFolderCountsOnlyWhileTheUninstallEntryNamesIt) {
    std::filesystem::remove(to_path(config));
    uninstall();
    EXPECT_THAT(doomed_paths(), ElementsAre(installed, folder, script));
    uninstall();
    EXPECT_THAT(doomed_paths(), ElementsAre(script));
}

TEST_F(Uninstallation, ACopyOutsideTheInstallationDeletesNoFile) {
    program.executable = join_path(disk / "Downloads", "KestrovaOptimizer.exe");
    put_file(join_path(disk / "Downloads", "optimizer_config.txt"), "of another program");
    uninstall();
    EXPECT_THAT(doomed_paths(), ElementsAre(script));
}

TEST_F(Uninstallation, GoesOnAfterFailedRemovalsAndReportsThem) {
    pc.registry.deny(uninstall_entry);
    pc.registry.deny(software_key("RegisteredApplications"));
    pc.system.state.lock()->broken.insert("is_link");
    std::filesystem::remove(to_path(desktop_link));
    put_file(join_path(desktop_link, "in the way"));

    uninstall();

    std::vector<std::string> lines = pc.console.lines();
    ASSERT_THAT(lines,
                ElementsAre(StartsWith("刪除機碼 " + uninstall_entry.path + " 失敗: [WinError 5]"),
                            StartsWith("刪除 RegisteredApplications 值失敗: "), StartsWith("刪除開始選單目錄失敗: "),
                            StartsWith("刪除桌面捷徑失敗: "), StartsWith("Shell notification")));
    lines.pop_back();
    EXPECT_THAT(shown_error(), ElementsAre("解除安裝過程中發生錯誤: " + join(lines, "\n")));
    EXPECT_EQ(toolkit.popups.back().title, "解除安裝失敗");
    EXPECT_FALSE(pc.registry.has(software_key(R"(KestrovaOptimizer\KestrovaOptimizer)")));
    EXPECT_THAT(pc.commands.launches(), SizeIs(1));
}

TEST_F(Uninstallation, ABatchFileThatCannotBeWrittenOrStartedIsAFailure) {
    pc.commands.answer("unins_ko.bat", {.failure = simulated::Answer::Failure::refused});
    uninstall();
    EXPECT_THAT(shown_error(), ElementsAre(StartsWith("解除安裝過程中發生錯誤: [WinError")));
    EXPECT_FALSE(pc.registry.has(uninstall_entry));

    pc.environment.unset("TEMP");
    uninstall();
    EXPECT_THAT(shown_error(), ElementsAre(HasSubstr("TEMP")));
}

}  // namespace
}  // namespace kestrova
