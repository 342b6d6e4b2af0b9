/*
 * Creates a Windows shortcut by composing a PowerShell script around the WScript.Shell COM object,
 * running it through the machine's command runner and turning the exit status into a success flag
 * with a message.
 */
#include "core/installer/shortcuts.h"

#include "core/foundation/scripting.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {

ResultPair create_shortcut(Machine& machine, const std::string& target_path, const std::string& shortcut_path,
                           const std::string& description, const std::string& app_user_model_id) {
    return guarded("創建快捷方式失敗: ", [&]() -> ResultPair {
        // Each text from the caller goes through powershell_literal, so it enters the script as a
        // string literal. The icon location has the form "path,index", and ",0" takes the
        // executable's first icon.
        std::vector<std::string> ps_script{
            "$shell = New-Object -ComObject WScript.Shell",
            "$shortcut = $shell.CreateShortcut(" + powershell_literal(shortcut_path) + ")",
            "$shortcut.TargetPath = " + powershell_literal(target_path),
            "$shortcut.Description = " + powershell_literal(description),
            "$shortcut.WorkingDirectory = " + powershell_literal(parent_folder(target_path)),
            "$shortcut.IconLocation = " + powershell_literal(target_path + ",0"),
        };
        if (!app_user_model_id.empty()) {
            ps_script.push_back("$shortcut.AppUserModelID = " + powershell_literal(app_user_model_id));
        }
        // CreateShortcut only builds an object in memory. Save writes the file, so it has to
        // follow every property assignment.
        ps_script.emplace_back("$shortcut.Save()");

        const CommandResult result = machine.commands.run(powershell(join(ps_script, "\n")));
        if (result.status != 0) return {false, "PowerShell 創建快捷方式失敗: " + result.err.text()};
        return {true, "快捷方式創建成功"};
    });
}

}  // namespace kestrova
