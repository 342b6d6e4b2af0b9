/*
 * Runs the program's start block with different arguments on a simulated PC and checks which way
 * it goes: to the uninstaller's question or to the desktop window. Tests look at the pop-ups,
 * screens, hotkeys and console lines left behind, and an ended process shows as a thrown
 * ExitRequest. The last test records the printed lines of several starts in a row and compares
 * them with a fixture.
 */
#include "core/program/start_block.h"

#include <fmt/format.h>

#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using StartBlock = DesktopTest;

TEST_F(StartBlock, TheUninstallSwitchAsksAndExitsWithoutAWindow) {
    // The switch is matched without regard to case, and arguments after it do not matter.
    EXPECT_THAT([&] { start_block(app, {"/UnInstall", "more"}); }, Throws<ExitRequest>(Field(&ExitRequest::status, 0)));

    EXPECT_THAT(toolkit.popups, ElementsAre(Field(&ui::Popup::kind, ui::Popup::Kind::yes_no)));
    EXPECT_THAT(toolkit.screens, IsEmpty());
    EXPECT_FALSE(path_exists(app.folders.get().SETTINGS_DIR));
}

TEST_F(StartBlock, AnythingElseStartsTheDesktopProgramWithItsHotkeys) {
    store({{"hotkeys", {{"profile_stability", "f9"}}}});
    start_block(app, {});
    // The switch counts only as the first argument and exactly as written: a leading blank or
    // another argument before it starts the window.
    start_block(app, {" /uninstall"});
    start_block(app, {"first", "/uninstall"});

    EXPECT_THAT(toolkit.popups, IsEmpty());
    EXPECT_THAT(toolkit.screens, SizeIs(3));
    // Three starts register f9 once, so a new start must not pile up hotkeys from the one before.
    EXPECT_THAT(keyboard.hotkeys(), ElementsAre("f9"));
    EXPECT_THAT(pc.console.lines(), Contains("遊戲中快捷鍵功能已啟用。").Times(3));
}

TEST_F(StartBlock, TheWindowOpensWithoutAKeyboardOrASettingsFolder) {
    write_file(disk / "file", "");
    pc.environment.set("APPDATA", disk / "file");
    Application keyless(machine, toolkit, nullptr, app.program);
    start_block(keyless, {});

    EXPECT_EQ(pc.console.lines().front(), "警告：`keyboard` 函式庫未安裝，遊戲中快捷鍵功能已停用。");
    EXPECT_THAT(toolkit.screens, SizeIs(1));
}

// Every line that the start block prints on each of its roads, compared whole with fixtures/start_block_lines.txt.
// Without administrator rights the desktop program asks for them and ends before it prints anything of its own.
TEST_F(StartBlock, PrintsTheLinesOfItsFixture) {
    pc.system.state.lock()->admin = false;
    Application keyless(machine, toolkit, nullptr, app.program);
    const struct {
        std::string_view name;
        Application& started;
        std::vector<std::string> arguments;
        bool yes = false;
    } runs[] = {
        {"With a keyboard", app, {}},
        {"With a keyboard and a settings file", app, {}},
        {"Without a keyboard", keyless, {}},
        {"\"/uninstall\", declined", app, {"/uninstall"}},
        {"\"/uninstall\", accepted", app, {"/uninstall"}, true},
    };
    std::string text =
        "The lines that the start block prints on each of its roads, and how it ends. Without administrator rights, "
        "the desktop program that it starts asks for them and ends the process, printing nothing of its own. The disk "
        "shows as \"<disk>\".\n";
    for (const auto& [name, started, arguments, yes] : each_row(runs)) {
        pc.console.clear();
        // The answer is set anew for each run, so one that was not asked for cannot carry over to
        // the next.
        toolkit.answers = {yes};
        std::string ending = "returns";
        try {
            start_block(started, arguments);
        } catch (const ExitRequest& exit) {
            ending = fmt::format("ends the process with status {}", exit.status);
        }
        text += fmt::format("\n{}, then {}:\n", name, ending);
        for (const std::string& line : pc.console.lines()) {
            text += line_block(replace_all(line, disk.path(), "<disk>"), "  ");
        }
        // Storing after the run is what sets the first two runs apart: the first finds no settings
        // file, the second does. Lines that the store prints are cleared at the top of the loop.
        store({{"hotkeys", {{"profile_stability", "f9"}}}});
    }
    expect_fixture("tests/core/program/fixtures/start_block_lines.txt", text);
}

}  // namespace
}  // namespace kestrova
