#include "core/installer/registration.h"

#include "platform/error.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

const KeyPath uninstall_key_path{
    Hive::local_machine, std::string(R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\)") + product::app_guid};
const KeyPath base_key_path{Hive::local_machine, R"(SOFTWARE\KestrovaOptimizer\KestrovaOptimizer)"};
const KeyPath registered_applications{Hive::local_machine, R"(SOFTWARE\RegisteredApplications)"};

KeyPath app_paths_key(std::string_view app_exe_name) {
    return subkey({Hive::local_machine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths)"}, app_exe_name);
}

KeyPath app_reg_path(std::string_view app_exe_name) {
    return subkey({Hive::local_machine, R"(SOFTWARE\Classes\Applications)"}, app_exe_name);
}

struct InstalledCopy {
    std::string install_path;
    std::string target_exe_path;
    std::string app_friendly_name;

    std::string icon() const { return target_exe_path + ",0"; }
    std::string command(const char* argument) const { return '"' + target_exe_path + "\" " + argument; }

    /// What follows the last separator, or else the drive.
    std::string app_exe_name() const {
        const std::size_t separator = target_exe_path.find_last_of("\\/");
        if (separator != std::string::npos) return target_exe_path.substr(separator + 1);
        return target_exe_path.substr(target_exe_path.find(':') == 1 ? 2 : 0);
    }
};

void write_uninstall_entry(Registry& registry, const InstalledCopy& copy) {
    RegistryKey key = registry.create(uninstall_key_path);
    key.set("DisplayName", copy.app_friendly_name);
    key.set("DisplayVersion", "1.0.0");
    key.set("Publisher", "Kestrova Zuredader");
    key.set("InstallLocation", copy.install_path);
    key.set("UninstallString", copy.command("/uninstall"));
    key.set("DisplayIcon", copy.icon());
    key.set("NoModify", 1);
    key.set("NoRepair", 1);
    key.set("System.Software.AppId", product::app_user_model_id);
}

void write_app_paths(Registry& registry, const InstalledCopy& copy) {
    RegistryKey key = registry.create(app_paths_key(copy.app_exe_name()));
    key.set("", copy.target_exe_path);
    key.set("Path", copy.install_path);
}

void write_application_entry(Registry& registry, const InstalledCopy& copy) {
    const KeyPath entry = app_reg_path(copy.app_exe_name());
    registry.create(entry).set("AppUserModelID", product::app_user_model_id);
    registry.create({entry.hive, entry.path + R"(\shell\open\command)"}).set("", copy.command(R"("%1")"));
    registry.create(subkey(entry, "DefaultIcon")).set("", copy.icon());
}

void write_capabilities(Registry& registry, const InstalledCopy& copy) {
    RegistryKey base = registry.create(base_key_path);
    base.set("ApplicationName", copy.app_friendly_name);
    base.set("ApplicationIcon", copy.icon());

    const KeyPath cap_path = subkey(base_key_path, "Capabilities");
    RegistryKey capabilities = registry.create(cap_path);
    capabilities.set("ApplicationName", copy.app_friendly_name);
    capabilities.set("ApplicationDescription", "Network and system optimizer for gaming.");

    registry.create(registered_applications).set(copy.app_friendly_name, cap_path.path);
}

struct RegistrationStep {
    const char* name;
    void (*write)(Registry&, const InstalledCopy&);
    bool essential = false;
};

constexpr RegistrationStep registration_steps[] = {
    {.name = "ARP (解除安裝)", .write = write_uninstall_entry, .essential = true},
    {.name = "App Paths", .write = write_app_paths},
    {.name = R"(HKCR\Applications)", .write = write_application_entry},
    {.name = "應用程式 Capabilities", .write = write_capabilities},
};

}  // namespace

ResultPair register_app_for_uninstallation_and_shell_integration(Machine& machine, const std::string& install_path,
                                                                 const std::string& target_exe_path,
                                                                 const std::string& app_friendly_name) {
    const InstalledCopy copy{install_path, target_exe_path, app_friendly_name};
    std::vector<std::string> logs;
    for (const RegistrationStep& step : registration_steps) {
        const std::string name = step.name;
        const ResultPair result = guarded(name + " 註冊失敗: ", [&] {
            step.write(machine.registry, copy);
            return name + " 註冊成功。";
        });
        logs.push_back(result.msg);
        if (!result.success && step.essential) return {false, join(logs, "\n")};
    }
    return {true, join(logs, "\n")};
}

std::optional<std::string> recorded_install_location(Machine& machine) {
    try {
        return machine.registry.open(uninstall_key_path, Access::read).text("InstallLocation");
    } catch (const SystemError&) {
        return std::nullopt;
    }
}

std::vector<std::string> unregister_app(Machine& machine) {
    std::vector<std::string> failures;
    const KeyPath keys_to_delete[] = {uninstall_key_path, app_paths_key(product::app_exe_name),
                                      app_reg_path(product::app_exe_name), base_key_path};
    for (const KeyPath& key : keys_to_delete) {
        try {
            remove_tree(machine.registry, key);
        } catch (const std::exception& error) {
            failures.push_back("刪除機碼 " + key.path + " 失敗: " + error.what());
        }
    }
    try {
        auto key = open_if_present(machine.registry, registered_applications, Access::read_write);
        if (key) key->remove(product::app_name);
    } catch (const std::exception& error) {
        failures.push_back(std::string("刪除 RegisteredApplications 值失敗: ") + error.what());
    }
    return failures;
}

void _notify_shell_of_changes(Machine& machine) {
    const ResultPair result = guarded("Failed to send shell notification: ", [&] {
        machine.system.notify_shell();
        return "Shell notification sent to refresh icons and associations.";
    });
    machine.console.print(result.msg);
}

}  // namespace kestrova
