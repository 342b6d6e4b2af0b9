#include "core/program/start_block.h"

#include "tests/core/desktop/desktop_fixture.h"

namespace kestrova {
namespace {

using StartBlock = DesktopTest;

TEST_F(StartBlock, TheUninstallSwitchAsksAndExitsWithoutAWindow) {
    EXPECT_THAT([&] { start_block(app, {"/UnInstall", "more"}); }, Throws<ExitRequest>(Field(&ExitRequest::status, 0)));

    EXPECT_THAT(toolkit.popups, ElementsAre(Field(&ui::Popup::kind, ui::Popup::Kind::yes_no)));
    EXPECT_THAT(toolkit.screens, IsEmpty());
    EXPECT_FALSE(path_exists(app.folders.get().SETTINGS_DIR));
}

TEST_F(StartBlock, AnythingElseStartsTheDesktopProgramWithItsHotkeys) {
    store({{"hotkeys", {{"profile_stability", "f9"}}}});
    start_block(app, {});
    start_block(app, {" /uninstall"});
    start_block(app, {"first", "/uninstall"});

    EXPECT_THAT(toolkit.popups, IsEmpty());
    EXPECT_THAT(toolkit.screens, SizeIs(3));
    EXPECT_THAT(keyboard.hotkeys(), ElementsAre("f9"));
    EXPECT_THAT(pc.console.lines(), Contains("遊戲中快捷鍵功能已啟用。").Times(3));
}

TEST_F(StartBlock, TheWindowOpensWithoutAKeyboardOrASettingsFolder) {
    write_file(to_path(disk / "file"), "");
    pc.environment.set("APPDATA", disk / "file");
    Application keyless(machine, toolkit, nullptr, app.program);
    start_block(keyless, {});

    EXPECT_EQ(pc.console.lines().front(), "警告：`keyboard` 函式庫未安裝，遊戲中快捷鍵功能已停用。");
    EXPECT_THAT(toolkit.screens, SizeIs(1));
}

}  // namespace
}  // namespace kestrova
