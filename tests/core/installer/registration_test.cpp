#include "core/installer/registration.h"

#include "platform/strings.h"
#include "tests/core/installer/installer_fixture.h"

namespace kestrova {
namespace {

using namespace testing;
using Registration = PcTest;

TEST_F(Registration, WritesEveryValueAndNoOther) {
    pc.registry.clear();
    EXPECT_EQ(register_app_for_uninstallation_and_shell_integration(machine, R"(C:\A B\)", R"(C:\A B/k.exe)", "Name"),
              (ResultPair{true,
                          "ARP (解除安裝) 註冊成功。\nApp Paths 註冊成功。\nHKCR\\Applications 註冊成功。\n"
                          "應用程式 Capabilities 註冊成功。"}));

    const std::string icon = R"(C:\A B/k.exe,0)";
    const std::string id = "KestrovaOptimizer.KestrovaOptimizer.1";
    simulated::Registry expected;
    expected.put(uninstall_entry, {{"DisplayName", "Name"},
                                   {"DisplayVersion", "1.0.0"},
                                   {"Publisher", "Kestrova Zuredader"},
                                   {"InstallLocation", R"(C:\A B\)"},
                                   {"UninstallString", R"("C:\A B/k.exe" /uninstall)"},
                                   {"DisplayIcon", icon},
                                   {"NoModify", 1u},
                                   {"NoRepair", 1u},
                                   {"System.Software.AppId", id}});
    expected.put(software_key(R"(Microsoft\Windows\CurrentVersion\App Paths\k.exe)"),
                 {{"", R"(C:\A B/k.exe)"}, {"Path", R"(C:\A B\)"}});
    expected.put(software_key(R"(Classes\Applications\k.exe)"), {{"AppUserModelID", id}});
    expected.put(software_key(R"(Classes\Applications\k.exe\shell\open\command)"), {{"", R"("C:\A B/k.exe" "%1")"}});
    expected.put(software_key(R"(Classes\Applications\k.exe\DefaultIcon)"), {{"", icon}});
    expected.put(software_key(R"(KestrovaOptimizer\KestrovaOptimizer)"),
                 {{"ApplicationName", "Name"}, {"ApplicationIcon", icon}});
    expected.put(software_key(R"(KestrovaOptimizer\KestrovaOptimizer\Capabilities)"),
                 {{"ApplicationName", "Name"}, {"ApplicationDescription", "Network and system optimizer for gaming."}});
    expected.put(software_key("RegisteredApplications"),
                 {{"Name", R"(SOFTWARE\KestrovaOptimizer\KestrovaOptimizer\Capabilities)"}});
    EXPECT_EQ(pc.registry.snapshot(), expected.snapshot());
}

TEST_F(Registration, OnlyAFailedUninstallEntryEndsIt) {
    pc.registry.deny(uninstall_entry);
    EXPECT_THAT(register_app_for_uninstallation_and_shell_integration(machine, "C:", "C:k.exe"),
                FieldsAre(false, AllOf(StartsWith("ARP (解除安裝) 註冊失敗: [WinError 5]"), Not(HasSubstr("\n")))));
    EXPECT_THAT(pc.registry.journal(), IsEmpty());

    pc.reset();
    pc.registry.deny(software_key(R"(Classes\Applications\k.exe)"));
    const ResultPair result = register_app_for_uninstallation_and_shell_integration(machine, "C:", "C:k.exe");
    EXPECT_TRUE(result.success);
    EXPECT_THAT(split(result.msg, "\n"),
                ElementsAre(EndsWith("成功。"), EndsWith("成功。"),
                            StartsWith("HKCR\\Applications 註冊失敗: [WinError 5]"), EndsWith("成功。")));
}

TEST_F(Registration, TheShellNotificationPrintsItsOutcome) {
    _notify_shell_of_changes(machine);
    pc.system.state.lock()->broken.insert("notify_shell");
    _notify_shell_of_changes(machine);
    EXPECT_THAT(pc.console.lines(), ElementsAre("Shell notification sent to refresh icons and associations.",
                                                StartsWith("Failed to send shell notification: [WinError")));
}

}  // namespace
}  // namespace kestrova
