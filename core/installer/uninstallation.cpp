/*
 * Uninstalls the application after a yes/no prompt, in an order on which the steps depend. The
 * installation folder is worked out first, then the registration and shortcuts go, and last a
 * batch file is started for what this process cannot delete itself. Failed removals are gathered
 * as lines of text and do not stop the sequence, whereas an exception that reaches the outer
 * handler ends it. The closing pop-up reports success only if no line was gathered.
 */
#include "core/installer/uninstallation.h"

#include "core/foundation/folders.h"
#include "core/installer/cleaning.h"
#include "core/installer/installer_mode.h"
#include "core/installer/registration.h"
#include "core/installer/removal_script.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

/// The executable's folder, if an installation put it there. A copy that lies anywhere else has nothing to delete.
std::optional<std::string> own_installation_folder(Application& app) {
    const std::string folder = parent_folder(app.program().executable);
    const std::optional<std::string> recorded = recorded_install_location(app.machine);
    // Either sign is enough: the recorded location is this folder, or the folder carries the
    // installed mark. With neither, the empty result travels on to removal_script, which then
    // leaves the program's files alone.
    if ((recorded && is_same_file(*recorded, folder)) || is_marked_installed(folder)) return folder;
    return std::nullopt;
}

/// Gives a line for each removal that failed.
std::vector<std::string> remove_keys_and_shortcuts(Application& app) {
    std::vector<std::string> failures = unregister_app(app.machine);
    const Folders folders = folders_with_shell(app);
    // Each removal has its own try block, so a start menu folder that cannot be deleted does not
    // keep the desktop shortcut from being tried.
    try {
        remove_folder(app.machine, folders.START_MENU_DIR);
    } catch (const std::exception& error) {
        failures.push_back(std::string("刪除開始選單目錄失敗: ") + error.what());
    }
    try {
        remove_entry(app.machine, join_path(folders.DESKTOP_DIR, product::shortcut_name));
    } catch (const std::exception& error) {
        failures.push_back(std::string("刪除桌面捷徑失敗: ") + error.what());
    }
    return failures;
}

void start_removal_script(Machine& machine, const std::optional<std::string>& install_path) {
    // A missing TEMP and an empty one are treated alike. The exception becomes a line of the error
    // pop-up, at a point where the keys and shortcuts have already been dealt with.
    const std::string temp = machine.environment.get("TEMP").value_or("");
    if (temp.empty()) throw std::runtime_error("未設定環境變數 TEMP");
    // The script starts in another working folder than ours.
    const std::string deleter_script_path = absolute_path(join_path(temp, "unins_ko.bat"));

    const RemovalScript script = removal_script(deleter_script_path, install_path);
    // The file must be complete before it is started, and its text counts on the variables handed
    // over with the start.
    write_file(deleter_script_path, script.content);
    machine.commands.start(
        {.words = {deleter_script_path}, .kind = Launch::Kind::batch_file, .environment = script.environment});
}

}  // namespace

void uninstall_application(Application& app) {
    if (!app.toolkit.popup({.kind = ui::Popup::Kind::yes_no,
                            .texts = {"您確定要將 Kestrova Zuredader 從您的電腦中移除嗎？"},
                            .title = "解除安裝 Kestrova Zuredader"})) {
        return;
    }

    std::vector<std::string> failures;
    try {
        // Asked first, since the answer may rest on the uninstall entry.
        const std::optional<std::string> install_path = own_installation_folder(app);
        failures = remove_keys_and_shortcuts(app);
        // Printing does not end the sequence: the script is still started, though the pop-up will
        // report an error.
        for (const std::string& line : failures) {
            app.machine.console.print(line);
        }
        start_removal_script(app.machine, install_path);
        _notify_shell_of_changes(app.machine);
    } catch (const std::exception& error) {
        failures.emplace_back(error.what());
    }

    if (failures.empty()) {
        app.toolkit.popup({.texts = {"Kestrova Zuredader 已成功解除安裝。"}, .title = "解除安裝完成"});
    } else {
        app.toolkit.popup({.kind = ui::Popup::Kind::error,
                           .texts = {"解除安裝過程中發生錯誤: " + join(failures, "\n")},
                           .title = "解除安裝失敗"});
    }
}

}  // namespace kestrova
