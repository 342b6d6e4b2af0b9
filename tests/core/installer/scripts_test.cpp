// What the installer hands to PowerShell and to cmd, and what the uninstaller tells the user, compared whole with the
// texts in fixtures/. The simulated disk shows as "<disk>". `make fixtures` rewrites them.

#include <fmt/format.h>

#include <functional>

#include "core/installer/uninstallation.h"
#include "platform/strings.h"
#include "tests/core/installer/installer_fixture.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"
#include "tests/support/rows.h"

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
        text += "\nthe file:\n\n" + line_block(visible_bytes(read_file(launch.words.at(0))), "    ");
    }
    expect_fixture("tests/core/installer/fixtures/uninstall_batch_file.txt", without_disk(text));
}

/// Every pop-up of an uninstallation that is declined, one that succeeds, and two that fail: one without TEMP, which
/// stops, and one where the registry refuses, which goes on.
TEST_F(InstallerScripts, TheUninstallationShowsThePopupsOfItsFixture) {
    const std::string temp = pc.environment.get("TEMP").value_or("");
    const struct {
        std::string_view name;
        bool yes = true;
        std::function<void()> prepare = [] {};
    } runs[] = {
        {"Declined", false},
        {"Removed"},
        {"TEMP unset", true, [&] { pc.environment.unset("TEMP"); }},
        {"The uninstall entry refused", true,
         [&] {
             pc.environment.set("TEMP", temp);
             pc.registry.deny(uninstall_entry);
         }},
    };
    std::string text = "The pop-ups of uninstallations, each with its kind and its title, and its texts below.\n";
    for (const auto& [name, yes, prepare] : each_row(runs)) {
        ASSERT_TRUE(install(default_folder)) << name;
        prepare();
        toolkit.popups.clear();
        toolkit.answers = {yes};
        uninstall_application(app);

        text += fmt::format("\n{}:\n", name);
        for (const ui::Popup& popup : toolkit.popups) {
            constexpr std::string_view kinds[] = {"message", "error", "scrolled", "yes_no", "auto_close"};
            text += fmt::format("  {} \"{}\"\n", kinds[static_cast<int>(popup.kind)], popup.title);
            for (const std::string& each : popup.texts) {
                text += line_block(each, "    ");
            }
        }
    }
    expect_fixture("tests/core/installer/fixtures/uninstall_popups.txt", without_disk(text));
}

}  // namespace
}  // namespace kestrova
