#include "core/program/start_block.h"

#include "core/desktop/hotkey_setting.h"
#include "core/desktop/main_window.h"
#include "core/foundation/result.h"
#include "core/installer/uninstallation.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

void start_hotkeys(Application& app, const SettingsObserver& loaded) {
    Console& console = app.machine.console;
    if (!app.KEYBOARD_AVAILABLE.get()) {
        console.print("警告：`keyboard` 函式庫未安裝，遊戲中快捷鍵功能已停用。");
        return;
    }
    const Json settings = load_hotkey_config(app);
    if (loaded) loaded(settings);
    const std::string rule(40, '=');
    console.print(rule);
    console.print("遊戲中快捷鍵功能已啟用。");
    console.print("請在主視窗中選擇網卡以啟動切換功能。");
    console.print(rule);
}

}  // namespace

void start_block(Application& app, const std::vector<std::string>& arguments, const SettingsObserver& loaded) {
    if (!arguments.empty() && lower(arguments.front()) == "/uninstall") {
        uninstall_application(app);
        throw ExitRequest{0};
    }
    try {
        create_folders(app.folders.get().SETTINGS_DIR);
    } catch (const std::exception&) {
        // Reported by whatever needs the folder first.
    }
    start_hotkeys(app, loaded);
    main(app);
}

}  // namespace kestrova
