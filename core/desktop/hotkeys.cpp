#include "core/desktop/hotkeys.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/plans/profiles.h"
#include "core/plans/refresh.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

void bind_hotkey(Application& app, const std::string& action_id, const std::string& key_combo,
                 const ui::EventPoster& window) {
    try {
        app.keyboard->add_hotkey(key_combo, [&app, action_id, window] { execute_hot_swap(app, action_id, window); });
        app.machine.console.print(fmt::format("  - 快捷鍵已綁定: [{}] -> {}", key_combo, action_id));
    } catch (const std::exception& error) {
        app.machine.console.print(fmt::format("  - 綁定快捷鍵 [{}] 失敗: {}", key_combo, error.what()));
    }
}

/// True when a profile ran and the refresh behind it succeeded.
bool swap_profile(Machine& machine, const HotSwapTarget& target, const std::string& action_id) {
    Console& console = machine.console;
    if (!target.has_adapter()) {
        console.print("[熱切換] 失敗：尚未在主程式中選擇網路卡。");
        return false;
    }
    const std::string& guid = *target.CURRENT_SELECTED_GUID;
    const std::string profile_name = replace_all(action_id, "profile_", "");
    console.print("");
    console.print(
        fmt::format("[熱切換觸發] 正在為網卡 [{}] 套用 Profile: {}...", target.CURRENT_INTERFACE_NAME, profile_name));

    const auto profile = std::ranges::find(fixed_profiles, action_id, &FixedProfile::hotkey_action);
    if (profile == fixed_profiles.end()) {
        console.print(fmt::format("[熱切換] 失敗：找不到對應的操作 '{}'。", action_id));
        return false;
    }
    const auto errors = _apply_profile_hotswap(machine, profile->build(guid));
    if (errors.empty()) {
        console.print(fmt::format("[熱切換] 成功套用 Profile: {}。效果應已生效。", profile_name));
        console.print("[熱切換] 正在刷新網路狀態以套用變更...");
    } else {
        console.print("[熱切換] 完成，但有錯誤：\n" + join(errors, "\n"));
    }

    const ResultPair refresh = use_settings_now(machine, guid, target.CURRENT_INTERFACE_NAME, /*auto_kick=*/false);
    console.print(refresh.success ? "[熱切換] 網路狀態刷新完成。" : "[熱切換] 網路狀態刷新時發生錯誤: " + refresh.msg);
    return refresh.success;
}

bool swap_unless_ended(Application& app, const std::string& action_id) {
    const auto allowed = app.hot_swaps_allowed.lock();
    return *allowed && swap_profile(app.machine, app.hot_swap_target.get(), action_id);
}

}  // namespace

void update_hotkey_listener(Application& app, const ui::EventPoster& window) {
    if (!app.KEYBOARD_AVAILABLE.get()) return;
    const std::scoped_lock lock(app.listener_lock);
    try {
        app.keyboard->remove_all_hotkeys();
    } catch (const std::exception& error) {
        app.machine.console.print(fmt::format("清除舊快捷鍵時發生錯誤 (可忽略): {}", error.what()));
    }
    for (const auto& [action_id, key_combo] : app.HOTKEY_CONFIG.get()) {
        if (!action_id.empty() && !key_combo.empty()) bind_hotkey(app, action_id, key_combo, window);
    }
}

void execute_hot_swap(Application& app, const std::string& action_id, const ui::EventPoster& window) {
    // Posted outside the swap's lock: a toolkit may make the poster wait for the thread that is ending the swaps.
    if (swap_unless_ended(app, action_id) && window) window(hotkey_applied_event, "");
}

std::vector<std::string> _apply_profile_hotswap(Machine& machine, const Operations& operations) {
    return run_operations(machine, operations, {.failed = "切換失敗 ({}): {}", .threw = "切換異常 ({}): {}"});
}

void end_hot_swaps(Application& app) {
    app.hot_swaps_allowed.set(false);
}

}  // namespace kestrova
