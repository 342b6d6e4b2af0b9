#include "core/installer/cleaning.h"

#include "tests/core/installer/installer_fixture.h"

namespace kestrova {
namespace {

using namespace testing;
using Cleaning = InstallerTest;

TEST_F(Cleaning, KeepsConfigurationFilesAndTheFoldersThatHoldThem) {
    for (const char* name :
         {"notes.txt", "app.exe", "data.txt.bak", "a/b/Settings.JSON", "a/b/x.dll", "c.txt/d/程式"}) {
        put_file(join_path(folder, name));
    }
    EXPECT_TRUE(_clean_install_dir_preserving_configs(machine, folder));
    EXPECT_THAT(contents_of(folder), ElementsAre("a", "a/b", "a/b/Settings.JSON", "notes.txt"));

    EXPECT_TRUE(_clean_install_dir_preserving_configs(machine, folder, {".TXT"}));
    EXPECT_THAT(contents_of(folder), ElementsAre("notes.txt"));

    EXPECT_TRUE(_clean_install_dir_preserving_configs(machine, folder, {}));
    EXPECT_THAT(contents_of(folder), IsEmpty());
    EXPECT_TRUE(_clean_install_dir_preserving_configs(machine, disk / "missing"));
}

// A NUL would cut the name short at the system, and no listing of it may pass for a missing or an empty folder.
TEST_F(Cleaning, ANameWithANulIsRefused) {
    put_file(join_path(folder, "app.exe"));
    const std::string cut = folder + std::string("\0", 1);
    EXPECT_FALSE(_clean_install_dir_preserving_configs(machine, cut));
    EXPECT_THROW(remove_folder(machine, cut), std::invalid_argument);
    EXPECT_THAT(contents_of(folder), ElementsAre("app.exe"));
}

// MinGW's library cannot make a link.
#ifndef _WIN32
TEST_F(Cleaning, NothingIsDeletedThroughALink) {
    put_file(disk / "Saves/world.dat");
    put_file(installed);
    std::filesystem::create_directory_symlink(disk / "Saves", join_path(folder, "link"));
    std::filesystem::create_directory_symlink(disk / "Saves", disk / "link");

    EXPECT_TRUE(_clean_install_dir_preserving_configs(machine, folder));
    EXPECT_THAT(contents_of(folder), ElementsAre("link"));
    remove_folder(machine, folder);
    remove_folder(machine, disk / "link");
    EXPECT_FALSE(path_exists(folder) || path_exists(disk / "link"));
    EXPECT_THAT(contents_of(disk / "Saves"), ElementsAre("world.dat"));
}
#endif

}  // namespace
}  // namespace kestrova
