#include "core/tuning/game/qos.h"

#include <fmt/format.h>

#include <set>
#include <vector>

#include "core/foundation/scripting.h"
#include "core/tuning/game/executables.h"
#include "core/tuning/game/step_log.h"
#include "core/tuning/registry_values.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

ResultPair write_dscp_policy(Registry& registry, std::string_view app_name, const LooseInteger& dscp_value) {
    if (strip(app_name).empty()) return {false, "QoS 應用程式名稱不能為空。"};
    // A text that the registry refuses is refused before the key is made.
    const std::string_view dscp = without_nul(dscp_value.as_written());
    RegistryKey policy = registry.create(qos_policy_key(app_name));
    policy.set(no_nagle_value_name, "1");
    policy.set(dscp_value_name, dscp);
    return {true, fmt::format("'{}' 的 QoS DSCP 值已設定為 {}。", executable_name(app_name), dscp)};
}

/// Replaces an earlier policy of the same name.
std::string host_policy_script(std::string_view name, const std::string& address, const LooseInteger& dscp_value) {
    return fmt::format(
        "$name={}; if (Get-NetQosPolicy -Name $name -ErrorAction SilentlyContinue) {{ "
        "Remove-NetQosPolicy -Name $name -Confirm:$false -ErrorAction SilentlyContinue }}; "
        "New-NetQosPolicy -Name $name -IPDstPrefix {} -DSCPValue {} -NetworkProfile All -Precedence 127 "
        "-ErrorAction SilentlyContinue",
        powershell_literal(name), powershell_literal(address + "/32"), dscp_value.text());
}

}  // namespace

KeyPath qos_policy_key(std::string_view app_name) {
    return subkey({Hive::local_machine, R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Qos)"},
                  executable_name(app_name));
}

ResultPair set_qos_dscp(Machine& machine, std::string_view app_name, const LooseInteger& dscp_value, bool enable) {
    return guarded(with_admin_hint("設定 QoS 失敗："), [&]() -> ResultPair {
        if (enable) return write_dscp_policy(machine.registry, app_name, dscp_value);
        machine.registry.remove(qos_policy_key(app_name));
        return {true, "QoS 策略已成功還原。"};
    });
}

ResultPair set_app_nagle(Machine& machine, std::string_view app_name, bool disable) {
    return guarded("設定應用程式 Nagle 失敗：", [&] {
        machine.registry.create(qos_policy_key(app_name)).set(no_nagle_value_name, disable ? "1" : "0");
        return fmt::format("{} 的 Nagle 選項已設定為 {}。", executable_name(app_name),
                           disable ? "停用Nagle(低延遲)" : "啟用Nagle(高延遲)");
    });
}

ResultPair set_dscp_for_java_family(Machine& machine, const LooseInteger& dscp_value, bool enable) {
    const ResultPair javaw = set_qos_dscp(machine, game_executable, dscp_value, enable);
    const ResultPair java = set_qos_dscp(machine, console_java_executable, dscp_value, enable);
    return {javaw.success || java.success, javaw.msg + " / " + java.msg};
}

ResultPair set_qos_target_host(Machine& machine, const std::string& host, const LooseInteger& dscp_value) {
    return guarded("設定主機 DSCP 失敗：", [&]() -> ResultPair {
        const std::vector<std::string> resolved = machine.system.resolve_ipv4(host);
        if (resolved.empty()) return {false, "解析不到 IPv4：" + host};

        std::vector<std::string> log;
        for (const std::string& address : std::set(resolved.begin(), resolved.end())) {
            const std::string name = replace_all(fmt::format("KO_DSCP_{}_{}", host, address), ":", "_");
            const Words command = powershell(host_policy_script(name, address, dscp_value));
            log.push_back(step_log_line(name + " ->", run_stripped(machine, command)));
        }
        return {true, join(log, "\n")};
    });
}

}  // namespace kestrova
