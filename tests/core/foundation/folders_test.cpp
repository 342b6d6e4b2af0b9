#include "core/foundation/folders.h"

#include "platform/files.h"
#include "platform/host_paths.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using FoldersTest = ApplicationTest;

TEST_F(FoldersTest, ComeFromTheShellAndTheEnvironment) {
    const Folders folders = folders_with_shell(app);
    EXPECT_EQ(folders.INSTALL_DIR, join_path(disk / "Program Files", "KestrovaOptimizer"));
    EXPECT_EQ(folders.DESKTOP_DIR, disk / "Desktop");
    EXPECT_EQ(folders.START_MENU_DIR, join_path(disk / "Start Menu", "Kestrova Zuredader"));
    EXPECT_EQ(to_path(folders.SETTINGS_FILE), to_path(disk / "AppData/KestrovaOptimizer/user_settings.json"));
    EXPECT_FALSE(path_exists(folders.SETTINGS_DIR));
    EXPECT_THAT(pc.console.lines(), IsEmpty());
}

TEST_F(FoldersTest, FallBackWithAWarning) {
    pc.environment.clear();
    pc.environment.set("PUBLIC", "Shared");
    pc.system.state.lock()->broken = {"special_folder"};

    const Folders folders = find_folders(machine, program);
    EXPECT_EQ(folders.INSTALL_DIR, join_path(R"(C:\Program Files)", "KestrovaOptimizer"));
    EXPECT_EQ(folders.DESKTOP_DIR, join_path("Shared", "Desktop"));
    EXPECT_EQ(folders.ALL_USERS_START_MENU, join_path(R"(C:\ProgramData)", R"(Microsoft\Windows\Start Menu\Programs)"));
    EXPECT_EQ(to_path(folders.SETTINGS_DIR), std::filesystem::current_path() / "KestrovaOptimizer");
    EXPECT_THAT(pc.console.lines(), ElementsAre(StartsWith("Failed to get special folder path for CSIDL 25: "),
                                                StartsWith("Failed to get special folder path for CSIDL 23: "),
                                                "Warning: SHGetFolderPathW failed for Desktop, using fallback.",
                                                "Warning: SHGetFolderPathW failed for Start Menu, using fallback."));
}

TEST_F(FoldersTest, TheShellIsAskedOnlyOnceItsFoldersAreNeeded) {
    pc.system.state.lock()->broken = {"special_folder"};
    pc.environment.set("PUBLIC", "Shared");
    Application started(machine, toolkit, nullptr, [&] { return program; });
    EXPECT_EQ(started.folders.get().DESKTOP_DIR, "");
    EXPECT_THAT(pc.console.lines(), IsEmpty());

    const Folders folders = folders_with_shell(started);
    EXPECT_EQ(folders.DESKTOP_DIR, join_path("Shared", "Desktop"));
    EXPECT_EQ(started.folders.get().START_MENU_DIR, folders.START_MENU_DIR);
    EXPECT_EQ(pc.console.lines().size(), 4u);
    folders_with_shell(started);
    EXPECT_EQ(pc.console.lines().size(), 4u);
}

TEST_F(FoldersTest, AnEmptyVariableIsUsedAsItIs) {
    pc.environment.set("APPDATA", "");
    EXPECT_EQ(find_folders(machine, program).SETTINGS_DIR, "KestrovaOptimizer");
}

TEST_F(FoldersTest, ThePrivateFontIsRegisteredOnlyWhenItIsThere) {
    EXPECT_THAT(pc.system.journal(), IsEmpty());

    const std::string font = app.folders.get().FONT_FILE;
    std::filesystem::create_directory(to_path(_resource_path(program, {"fonts"})));
    write_file(font, "font");
    const Application with_font(machine, toolkit, nullptr, app.program);
    EXPECT_THAT(pc.system.journal(), ElementsAre("add_font " + font + " 48"));

    pc.system.state.lock()->broken = {"add_font"};
    EXPECT_NO_THROW(load_private_font(machine, font));
}

}  // namespace
}  // namespace kestrova
