/*
 * Changes how certain Windows services and features start or use the network, each through its own
 * registry key. Three of the keys are machine-wide and one belongs to the current user. Only
 * delivery optimisation is restored by deleting its value; the others store a number for both
 * states.
 */
#include "core/tuning/tcpip_registry/services.h"

#include <fmt/format.h>

#include "core/tuning/registry_values.h"

namespace kestrova {
namespace {

const KeyPath ndu_service{Hive::local_machine, R"(SYSTEM\CurrentControlSet\Services\Ndu)"};
const KeyPath packet_scheduler{Hive::local_machine, R"(SYSTEM\CurrentControlSet\Services\Psched\Parameters)"};
const KeyPath delivery_policy{Hive::local_machine, R"(SOFTWARE\Policies\Microsoft\Windows\DeliveryOptimization)"};
const KeyPath background_apps{Hive::current_user,
                              R"(SOFTWARE\Microsoft\Windows\CurrentVersion\BackgroundAccessApplications)"};

// Start types as the service control manager defines them; they go into a service's `Start` value.
constexpr int start_automatically = 2;
constexpr int start_disabled = 4;

}  // namespace

// Writes the same value as `set_ndu_disabled(false)`, but through `guarded`, so an error counts as
// a failure and not as a skip.
ResultPair reset_ndu_service(Machine& machine) {
    return guarded("還原 NDU 服務失敗：", [&] {
        machine.registry.open(ndu_service, Access::write).set("Start", start_automatically);
        return "NDU 服務已還原為預設值 (自動)。";
    });
}

ResultPair set_ndu_disabled(Machine& machine, bool disable) {
    return skippable("NDU 設定已跳過：", [&] {
        // This changes only the start type. A running service is not stopped, hence the hint at a
        // restart in the message.
        machine.registry.open(ndu_service, Access::write).set("Start", disable ? start_disabled : start_automatically);
        return fmt::format("NDU 服務已{}（可能需重啟）。", disable ? "停用" : "還原");
    });
}

ResultPair set_qos_scheduler(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定 QoS 封包排程器失敗："), [&] {
        // The value is a percentage of bandwidth: 0 reserves nothing, and false stores 1 without
        // deleting the value.
        machine.registry.open(packet_scheduler, Access::write).set("NonBestEffortLimit", enable ? 0 : 1);
        return "QoS 封包排程器設定已更新。";
    });
}

ResultPair set_delivery_optimization(Machine& machine, bool disable) {
    return guarded(with_admin_hint("設定傳遞優化失敗："), [&] {
        // Mode 0 downloads over HTTP without peers. A restore deletes the policy, so the user's
        // own setting counts again.
        write_or_delete_policy(machine.registry, delivery_policy, disable, {{"DODownloadMode", 0}});
        return fmt::format("Windows Update 傳遞優化已{}。", disable ? "禁用" : "還原");
    });
}

ResultPair set_background_apps(Machine& machine, bool disable) {
    return guarded("設定背景應用程式失敗：\n錯誤: ", [&] {
        // The key lies in the current user's hive, so the error text carries no administrator
        // hint.
        machine.registry.open(background_apps, Access::write).set("GlobalUserDisabled", disable ? 1 : 0);
        return "背景應用程式設定已更新。請重新啟動電腦以生效。";
    });
}

}  // namespace kestrova
