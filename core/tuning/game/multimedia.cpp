#include "core/tuning/game/multimedia.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {
namespace {

void write_system_profile(Machine& machine, std::string_view name, std::int64_t data) {
    machine.registry.open(keys::system_profile, Access::write).set(name, data);
}

}  // namespace

ResultPair set_network_throttling(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定網路節流失敗："), [&] {
        write_system_profile(machine, "NetworkThrottlingIndex", enable ? no_network_throttling : 10);
        return "";
    });
}

ResultPair set_system_responsiveness(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定系統響應優先失敗："), [&] {
        write_system_profile(machine, "SystemResponsiveness", enable ? 0 : 10);
        return "";
    });
}

ResultPair set_game_priority(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定遊戲優先級失敗："), [&] {
        RegistryKey task =
            enable ? machine.registry.create(keys::games_task) : machine.registry.open(keys::games_task, Access::write);
        task.set("Scheduling Category", enable ? "High" : "Medium");
        task.set("Priority", enable ? 8 : 2);
        task.set("GPU Priority", enable ? 8 : 2);
        return "遊戲任務優先級設定已更新。";
    });
}

ResultPair set_kb_delay_multimedia_profile(Machine& machine, bool enable) {
    return guarded("設定遊戲多imedia排程器失敗: ", [&] {
        RegistryKey task = machine.registry.create(keys::games_task);
        task.set("Scheduling Category", enable ? "Idle" : "High");
        task.set("SFIO Priority", enable ? "Idle" : "Normal");
        task.set("Priority", enable ? 0 : 8);
        task.set("GPU Priority", enable ? 0 : 8);
        return fmt::format("遊戲多媒體排程器已設為 {}。", enable ? "KB 延遲模式" : "預設高效能模式");
    });
}

ResultPair set_minecraft_kb_delay_optimization(Machine& machine, bool enable) {
    return guarded("設定Minecraft擊退延遲優化時發生錯誤：", [&] {
        RegistryKey task = machine.registry.open(keys::games_task, Access::write);
        task.set("Scheduling Category", enable ? "Idle" : "Medium");
        task.set("SFIO Priority", enable ? "Idle" : "Normal");
        task.set("Background Only", "True");
        task.set("Priority", enable ? 0 : 2);
        task.set("GPU Priority", 0);
        task.set("Clock Rate", enable ? 50 : 2500);
        write_system_profile(machine, "SystemResponsiveness", enable ? 0 : 20);
        return "Minecraft擊退延遲排程器已加強設定。";
    });
}

}  // namespace kestrova
