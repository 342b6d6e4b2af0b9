#include "core/installer/installer_mode.h"

#include "tests/core/installer/installer_fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using InstallerMode = InstallerTest;

TEST_F(InstallerMode, OnlyTheExactWordInTheVariableTurnsItOff) {
    EXPECT_TRUE(is_installer_mode(app));
    for (const std::string value : {"", "normal", "NORMAL ", "NORMAL"}) {
        pc.environment.set("KESTROVA_OPTIMIZER_MODE", value);
        EXPECT_EQ(is_installer_mode(app), value != "NORMAL") << value;
    }
}

TEST_F(InstallerMode, OnlyTheExactMarkInAReadableFileTurnsItOff) {
    const std::string file = join_path(disk / "Downloads", "optimizer_config.txt");
    EXPECT_EQ(_install_config_path(program), file);
    const std::pair<const char*, bool> cases[] = {
        {"INSTALLER_MODE=False", false},      {"\xEF\xBB\xBF# INSTALLER_MODE=Falsely\n", false},
        {"INSTALLER_MODE = False", true},     {"installer_mode=false", true},
        {"INSTALLER_MODE=False\n\xFF", true},
    };
    for (const auto& [text, installer] : each_row(cases)) {
        put_file(file, text);
        EXPECT_EQ(is_installer_mode(app), installer) << text;
    }

    std::filesystem::remove(to_path(file));
    std::filesystem::create_directory(to_path(file));
    EXPECT_TRUE(is_installer_mode(app));
}

TEST_F(InstallerMode, IsOffOutsideThePackagedExecutable) {
    program.packaged = false;
    program.module_file = join_path(folder, "core.pyd");
    EXPECT_FALSE(is_installer_mode(app));
    EXPECT_EQ(_install_config_path(program), config);
}

}  // namespace
}  // namespace kestrova
