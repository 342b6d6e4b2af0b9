#include "core/installer/shortcuts.h"

#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using namespace testing;
using Shortcuts = PcTest;

TEST_F(Shortcuts, EveryValueEntersTheScriptAsALiteral) {
    EXPECT_EQ(create_shortcut(machine, "C:/O'Neil/a.exe", "D:/’$(x).lnk", "it's `n", "an'id"),
              (ResultPair{true, "快捷方式創建成功"}));
    EXPECT_THAT(pc.commands.journal(), ElementsAre(Words{"powershell", "-NoProfile", "-Command",
                                                         "$shell = New-Object -ComObject WScript.Shell\n"
                                                         "$shortcut = $shell.CreateShortcut('D:/’’$(x).lnk')\n"
                                                         "$shortcut.TargetPath = 'C:/O''Neil/a.exe'\n"
                                                         "$shortcut.Description = 'it''s `n'\n"
                                                         "$shortcut.WorkingDirectory = 'C:/O''Neil'\n"
                                                         "$shortcut.IconLocation = 'C:/O''Neil/a.exe,0'\n"
                                                         "$shortcut.AppUserModelID = 'an''id'\n"
                                                         "$shortcut.Save()"}));

    create_shortcut(machine, "a.exe", "a.lnk", "");
    EXPECT_THAT(pc.commands.lines().back(), AllOf(HasSubstr("Directory = ''\n"), Not(HasSubstr("AppUserModelID"))));
}

TEST_F(Shortcuts, TheExitStatusAloneDecides) {
    const auto outcome = [&](simulated::Answer answer) {
        pc.commands.answer("powershell", std::move(answer));
        return create_shortcut(machine, "a.exe", "a.lnk", "a");
    };
    EXPECT_TRUE(outcome({.err = "a warning"}).success);
    EXPECT_EQ(outcome({.status = 1, .out = "dropped", .err = " 拒絕存取\n"}),
              (ResultPair{false, "PowerShell 創建快捷方式失敗:  拒絕存取\n"}));
    EXPECT_THAT(outcome({.failure = simulated::Answer::Failure::not_found}),
                FieldsAre(false, StartsWith("創建快捷方式失敗: [WinError 2]")));
}

}  // namespace
}  // namespace kestrova
