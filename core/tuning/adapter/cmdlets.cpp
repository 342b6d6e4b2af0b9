#include "core/tuning/adapter/cmdlets.h"

#include <fmt/format.h>

#include <vector>

#include "core/foundation/scripting.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

std::string advanced_property_off(std::string_view alias, std::string_view display_name) {
    return adapter_cmdlet("Set-NetAdapterAdvancedProperty", alias,
                          fmt::format("-DisplayName {} -RegistryValue 0 -NoRestart", powershell_literal(display_name)));
}

std::vector<std::string> power_scripts(std::string_view alias, bool disable) {
    if (!disable) return {adapter_cmdlet("Enable-NetAdapterPowerManagement", alias)};
    return {adapter_cmdlet("Disable-NetAdapterPowerManagement", alias),
            advanced_property_off(alias, "Energy Efficient Ethernet"), advanced_property_off(alias, "Green Ethernet")};
}

std::int64_t script_status(Machine& machine, const std::string& script) {
    return machine.commands.run(powershell(script)).status;
}

}  // namespace

std::string adapter_cmdlet(std::string_view cmdlet, std::string_view interface_alias, std::string_view parameters) {
    return fmt::format("{} -Name {}{}{} -ErrorAction SilentlyContinue", cmdlet, powershell_literal(interface_alias),
                       parameters.empty() ? "" : " ", parameters);
}

ResultPair set_adapter_power_latency(Machine& machine, std::string_view interface_alias, bool disable) {
    if (interface_alias.empty()) return {true, "未提供介面別名，已跳過 NIC 省電。"};
    return guarded("設定 NIC 省電/EEE 失敗：", [&] {
        std::vector<std::string> records;
        for (const std::string& script : power_scripts(interface_alias, disable)) {
            records.push_back(fmt::format("{} -> {}", script, script_status(machine, script)));
        }
        return join(records, " / ");
    });
}

ResultPair set_adapter_rss_rsc_ps(Machine& machine, std::string_view interface_alias, bool rss_enable,
                                  bool rsc_enable) {
    if (interface_alias.empty()) return {true, "未提供介面別名，已跳過 NIC RSS/RSC。"};
    return guarded("設定 NIC RSS/RSC（PowerShell）失敗：", [&] {
        const std::int64_t rss_status = script_status(
            machine, adapter_cmdlet(rss_enable ? "Enable-NetAdapterRss" : "Disable-NetAdapterRss", interface_alias));
        const std::int64_t rsc_status = script_status(
            machine, adapter_cmdlet(rsc_enable ? "Enable-NetAdapterRsc" : "Disable-NetAdapterRsc", interface_alias));
        return fmt::format("NIC RSS={}, RSC={} 已嘗試（{}/{}）", flag_text(rss_enable), flag_text(rsc_enable),
                           rss_status, rsc_status);
    });
}

ResultPair set_interrupt_affinity(Machine& machine, std::string_view /*guid*/, std::string_view /*process_name_hint*/) {
    machine.console.print(
        "注意：中斷綁定 (Interrupt Affinity) 是一個高度複雜的操作，通常需要手動設定或專用工具。此處僅為邏輯示意。");
    return {true, "中斷綁定為進階操作，已標記為執行（無實際操作）。"};
}

}  // namespace kestrova
