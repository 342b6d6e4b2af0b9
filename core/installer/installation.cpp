#include "core/installer/installation.h"

#include <fmt/format.h>

#include "core/foundation/folders.h"
#include "core/foundation/language.h"
#include "core/foundation/rights.h"
#include "core/foundation/scripting.h"
#include "core/installer/installer_mode.h"
#include "core/installer/registration.h"
#include "core/installer/shortcuts.h"
#include "platform/files.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

template <class T>
const T& entered(const ui::Values& values, const std::string& key) {
    const auto found = values.find(key);
    const T* value = found == values.end() ? nullptr : std::get_if<T>(&found->second);
    if (!value) throw std::invalid_argument("no value for '" + key + "'");
    return *value;
}

/// Shows why the installation stops, and gives its result.
bool refuse_installation(Application& app, const std::string& reason) {
    app.toolkit.popup({.kind = ui::Popup::Kind::error, .texts = {reason}});
    return false;
}

void announce_stage(Application& app, std::string_view text_key) {
    app.toolkit.popup(
        {.kind = ui::Popup::Kind::auto_close, .texts = {"", t(app, text_key)}, .auto_close_duration = 1s});
}

/// A failure leaves an earlier installation's executable whole.
void copy_executable(Machine& machine, const std::string& source, const std::string& target) {
    if (is_same_file(source, target)) {
        throw std::runtime_error(fmt::format("'{}' and '{}' are the same file", source, target));
    }
    replace_contents(machine.system, target, read_file(source));
    copy_write_time_and_permissions(source, target);
}

void place_shortcut(Machine& machine, const std::string& target_exe_path, const std::string& folder,
                    const std::string& failure_prefix) {
    const auto [ok, msg] = create_shortcut(machine, target_exe_path, join_path(folder, product::shortcut_name),
                                           product::app_name, product::app_user_model_id);
    if (!ok) machine.console.print(failure_prefix + msg);
}

void register_installed_copy(Machine& machine, const std::string& install_path, const std::string& target_exe_path) {
    try {
        const auto [ok, msg] =
            register_app_for_uninstallation_and_shell_integration(machine, install_path, target_exe_path);
        if (ok) return;
        machine.console.print("應用程式註冊過程中發生錯誤：");
        machine.console.print(msg);
    } catch (const std::exception& error) {
        machine.console.print(std::string("註冊應用程式時發生未預期的錯誤: ") + error.what());
    }
}

void install_into(Application& app, const std::string& install_path, const ui::Values& values) {
    Machine& machine = app.machine;
    const Folders folders = folders_with_shell(app);
    const std::string target_exe_path = join_path(install_path, product::app_exe_name);

    announce_stage(app, "installer.creating_dirs");
    create_folders(install_path);
    create_folders(folders.START_MENU_DIR);
    _try_kill_existing_app(machine);
    machine.system.wait(500ms);

    announce_stage(app, "installer.copying_files");
    copy_executable(machine, app.program().executable, target_exe_path);
    mark_installed(machine, install_path);

    announce_stage(app, "installer.creating_shortcuts");
    if (entered<bool>(values, desktop_shortcut_key)) {
        place_shortcut(machine, target_exe_path, folders.DESKTOP_DIR, "桌面快捷方式創建失敗：");
    }
    if (entered<bool>(values, start_menu_key)) {
        place_shortcut(machine, target_exe_path, folders.START_MENU_DIR, "開始選單快捷方式創建失敗：");
    }

    announce_stage(app, "installer.registering_app");
    register_installed_copy(machine, install_path, target_exe_path);
    _notify_shell_of_changes(machine);
}

}  // namespace

bool install_application(Application& app, const ui::Values& values) {
    try {
        if (!is_admin(app.machine)) {
            run_as_admin(app);
            return false;
        }
        if (!app.program().packaged) {
            return refuse_installation(app, "請使用正式安裝包執行安裝程式（目前為腳本模式）。");
        }
        const std::string& install_path = entered<std::string>(values, install_path_key);
        if (!path_exists(parent_folder(install_path))) {
            return refuse_installation(app, t(app, "installer.path_not_exist"));
        }
        install_into(app, install_path, values);
        return true;
    } catch (const std::exception& error) {
        return refuse_installation(app, t(app, "installer.install_failed") + ": " + error.what());
    }
}

void _try_kill_existing_app(Machine& machine, const std::string& process_base_name) {
    const std::uint32_t own_id = machine.system.process_id();
    try_run(machine, powershell(fmt::format("Get-Process -Name {} -ErrorAction SilentlyContinue | "
                                            "Where-Object {{ $_.Id -ne {} }} | Stop-Process -Force",
                                            powershell_literal(process_base_name), own_id)));
    try_run(machine, {"wmic", "process", "where",
                      fmt::format("name={} and ProcessId!={}", wmi_literal(process_base_name + ".exe"), own_id), "call",
                      "terminate"});
}

}  // namespace kestrova
