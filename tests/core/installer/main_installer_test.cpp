#include "core/installer/main_installer.h"

#include "tests/core/installer/installer_fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace testing;
using simulated::click;
using simulated::close_window;
using simulated::enter;

class InstallerWindows : public InstallerTest {
protected:
    /// Runs the installer as a fresh start does, to the end of the process. Gives the titles of its windows.
    std::vector<std::string> run(std::deque<simulated::Toolkit::Action> script) {
        app.APP_LANG.set("zh-TW");
        toolkit.screens.clear();
        toolkit.options.clear();
        toolkit.script = std::move(script);
        main_installer(app);
        if (app.launch_thread.joinable()) app.launch_thread.join();

        EXPECT_TRUE(toolkit.script.empty());
        std::vector<std::string> titles;
        for (const auto& screen : toolkit.screens) {
            EXPECT_TRUE(screen->closed());
            titles.push_back(screen->definition.title);
        }
        return titles;
    }
};

TEST_F(InstallerWindows, InstallsAndStartsTheCopyInTheChosenLanguage) {
    EXPECT_THAT(run({click("-EN-"), click("-INSTALL-")}), ElementsAre("選擇語言", "Kestrova Zuredader Installer"));

    const std::string target =
        join_path(join_path(disk / "Program Files", "KestrovaOptimizer"), "KestrovaOptimizer.exe");
    EXPECT_THAT(pc.commands.lines(), IsSupersetOf({HasSubstr(desktop_link), HasSubstr(start_menu_link)}));
    EXPECT_THAT(toolkit.popups.back().texts, ElementsAre("Installation Complete!", HasSubstr("successfully")));
    EXPECT_THAT(pc.commands.launches(), ElementsAre(FieldsAre(Words{target}, Launch::Kind::program,
                                                              ElementsAre(Pair("KESTROVA_OPTIMIZER_LANG", "en-US"),
                                                                          Pair("KESTROVA_OPTIMIZER_MODE", "NORMAL")))));
    EXPECT_THAT(pc.system.journal(),
                UnorderedElementsAre("wait 500", "notify_shell", "wait 3000", "wait 1000", "wait 1000"));
    EXPECT_EQ(pc.console.lines().back(), "Launch success: Kestrova Zuredader started.");
}

TEST_F(InstallerWindows, TheWindowStaysForAnotherTry) {
    const std::string mistyped = disk / "no/parent";
    const auto field_is_kept = [&](simulated::Screen& screen) { EXPECT_EQ(screen.text("-INSTALL_PATH-"), mistyped); };
    toolkit.folders = {std::nullopt, "", folder};

    EXPECT_THAT(run({click("-ZH-"), enter("-INSTALL_PATH-", mistyped), enter("-LAUNCH_AFTER_INSTALL-", false),
                     enter("-CREATE_DESKTOP_SHORTCUT-", false), click("-INSTALL-"), click("-BROWSE-"),
                     click("-BROWSE-"), field_is_kept, click("-BROWSE-"), click("-INSTALL-")}),
                ElementsAre("選擇語言", "Kestrova Zuredader 安裝程式"));

    EXPECT_THAT(toolkit.popups.front().texts, ElementsAre("指定的路徑不存在"));
    EXPECT_THAT(toolkit.folder_prompts, Each(Pair("選擇安裝目錄", app.folders.get().INSTALL_DIR)));
    EXPECT_TRUE(path_exists(installed));
    EXPECT_THAT(pc.commands.lines(), ElementsAre(_, _, HasSubstr(start_menu_link)));
}

TEST_F(InstallerWindows, ALaunchThatFailsIsOnlyPrinted) {
    pc.commands.answer(installed, {.failure = simulated::Answer::Failure::refused});
    run({click("-EN-"), enter("-INSTALL_PATH-", folder), click("-INSTALL-")});

    EXPECT_THAT(pc.console.lines().back(), StartsWith("Launch failed: Error while starting: [WinError"));
    EXPECT_EQ(toolkit.popups.back().kind, ui::Popup::Kind::scrolled);
}

TEST_F(InstallerWindows, ACopyThatHasVanishedIsNotStarted) {
    /// Takes the copy away when the installation prints its last line.
    struct VirusScanner : Console {
        std::string file, latest_line;
        void print(std::string_view line) override {
            std::filesystem::remove(to_path(file));
            latest_line = line;
        }
    } scanner;
    scanner.file = installed;
    Machine guarded_machine{pc.registry, pc.commands, pc.system, pc.environment, scanner};
    Application installer(guarded_machine, toolkit, nullptr, app.program);
    toolkit.script = {click("-EN-"), enter("-INSTALL_PATH-", folder), click("-INSTALL-")};

    main_installer(installer);
    installer.launch_thread.join();

    EXPECT_EQ(scanner.latest_line, "Launch failed: Target not found: " + installed);
    EXPECT_THAT(pc.commands.launches(), IsEmpty());
}

TEST_F(InstallerWindows, LeavingAWindowInstallsNothing) {
    for (const auto& leave : each_row({click("-CANCEL-"), close_window()})) {
        EXPECT_THAT(run({leave}), SizeIs(1));
        EXPECT_THAT(toolkit.options, SizeIs(1));
        EXPECT_THAT(run({click("-EN-"), leave}), SizeIs(2));
        EXPECT_THAT(toolkit.options, SizeIs(2));
    }
    pc.system.state.lock()->admin = false;
    for (const auto& leave : each_row({click("-CANCEL_PERMISSION-"), close_window()})) {
        EXPECT_THAT(run({leave}), ElementsAre("需要管理員權限"));
    }
    EXPECT_TRUE(toolkit.popups.empty());
    EXPECT_THAT(pc.system.journal(), IsEmpty());
}

TEST_F(InstallerWindows, WithoutRightsItOnlyRestartsItselfElevated) {
    pc.system.state.lock()->admin = false;
    EXPECT_THAT(run({click("-RESTART_ADMIN-")}), ElementsAre("需要管理員權限"));
    EXPECT_TRUE(toolkit.popups.at(0).non_blocking);
    EXPECT_THAT(pc.system.journal(), ElementsAre("start_elevated " + program.executable, "wait 2000"));

    pc.system.state.lock()->broken.insert("start_elevated");
    run({click("-RESTART_ADMIN-")});
    EXPECT_THAT(shown_error(), ElementsAre("權限提升失敗", StartsWith("無法自動提升權限：[WinError")));
}

}  // namespace
}  // namespace kestrova
