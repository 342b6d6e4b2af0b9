// What the installer hands to PowerShell and to cmd, compared whole with the texts in fixtures/. The simulated disk
// shows as "<disk>". `make fixtures` rewrites them.

#include <fmt/format.h>

#include "core/installer/uninstallation.h"
#include "platform/strings.h"
#include "tests/core/installer/installer_fixture.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"

namespace kestrova {
namespace {

class InstallerScripts : public InstallerTest {
protected:
    std::string without_disk(const std::string& text) const { return replace_all(text, disk.path(), "<disk>"); }

    const std::string default_folder = app.folders.get().INSTALL_DIR;
};

TEST_F(InstallerScripts, TheInstallationRunsTheCommandsOfItsFixture) {
    ASSERT_TRUE(install(default_folder));

    std::string text =
        fmt::format("The commands of an installation into {}, with both shortcuts, in order:\n\n", default_folder);
    for (const Words& words : pc.commands.journal()) {
        text += command_text(words, "    ");
    }
    expect_fixture("tests/core/installer/fixtures/installation_commands.txt", without_disk(text));
}

/// The batch file as its bytes lie on the disk, with what it is started with.
TEST_F(InstallerScripts, TheUninstallationStartsTheBatchFileOfItsFixture) {
    std::string text =
        "The batch file of an uninstallation, and how it is started. Its bytes are shown with CR as \"␍\", "
        "LF as \"␊\" and any other that is no printable ASCII in hexadecimal between \"⟨\" and \"⟩\".\n";
    for (const std::string& folder : {default_folder, disk / "Games 100% fun"}) {
        ASSERT_TRUE(install(folder));
        program.executable = join_path(folder, "KestrovaOptimizer.exe");
        toolkit.answers = {true};
        uninstall_application(app);

        ASSERT_FALSE(pc.commands.launches().empty()) << "Nothing was started for " << folder;
        const Launch launch = pc.commands.launches().back();
        EXPECT_EQ(launch.kind, Launch::Kind::batch_file);
        text += fmt::format("\nFor an installation in {}, started as a batch file:\n\n", folder);
        text += command_text(launch.words, "    ");
        text += "\nwith the variables\n\n";
        for (const auto& [variable, value] : launch.environment) {
            text += fmt::format("    {}={}\n", variable, value);
        }
        text += "\nthe file:\n\n" + line_block(visible_bytes(read_file(to_path(launch.words.at(0)))), "    ");
    }
    expect_fixture("tests/core/installer/fixtures/uninstall_batch_file.txt", without_disk(text));
}

}  // namespace
}  // namespace kestrova
