#include "core/plans/refresh.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/foundation/scripting.h"
#include "core/tuning/adapter/identity.h"
#include "core/tuning/game/kick.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

using RefreshLog = std::vector<std::string>;

std::string command_block(const Words& words, const StrippedResult& result) {
    return fmt::format("[{}] rc={}\n{}", join(words, " "), result.status, result.out.empty() ? result.err : result.out);
}

/// True when the command succeeded.
bool run_logged(Machine& machine, RefreshLog& logs, const Words& words) {
    const StrippedResult result = try_run(machine, words);
    logs.push_back(command_block(words, result));
    return result.status == 0;
}

/// One property of what a cmdlet gives, in lower case. Nothing when PowerShell has no answer.
std::optional<std::string> cmdlet_property(Machine& machine, const std::string& cmdlet, std::string_view property) {
    const StrippedResult result =
        try_run(machine, powershell(fmt::format("({} -ErrorAction SilentlyContinue).{}", cmdlet, property)));
    if (result.status != 0 || result.out.empty()) return std::nullopt;
    return lower(result.out);
}

/// Such a row holds the very words that are looked for: "Disconnected", or "DHCP enabled: No".
bool is_negative_row(std::string_view row) {
    const std::string low = lower(row);
    const std::string value = strip(split(replace_all(low, "：", ":"), ":").back());
    return contains(low, "disconnected") || value == "no" || value == "否";
}

/// What a command prints to either output, without the rows whose value is negative.
std::string affirmative_rows(Machine& machine, const Words& words) {
    const StrippedResult result = try_run(machine, words);
    std::vector<std::string> rows = split(result.out + "\n" + result.err, "\n");
    std::erase_if(rows, is_negative_row);
    return join(rows, "\n");
}

bool adapter_is_up(Machine& machine, const std::string& alias) {
    const std::string cmdlet = "Get-NetAdapter -Name " + powershell_literal(alias);
    if (const auto status = cmdlet_property(machine, cmdlet, "Status")) return *status == "up";

    const std::string rows = affirmative_rows(machine, {"netsh", "interface", "show", "interface", "name=" + alias});
    return contains(lower(rows), "connected") || contains(rows, "已連線");
}

bool adapter_uses_dhcp(Machine& machine, const std::string& alias) {
    const std::string cmdlet =
        "Get-NetIPInterface -InterfaceAlias " + powershell_literal(alias) + " -AddressFamily IPv4";
    if (const auto dhcp = cmdlet_property(machine, cmdlet, "Dhcp")) return contains(*dhcp, "enabled");

    const std::string rows = affirmative_rows(machine, {"netsh", "interface", "ip", "show", "config", "name=" + alias});
    return contains(rows, "DHCP enabled") || contains(rows, "DHCP 已啟用") || contains(lower(rows), "dhcp: yes");
}

void renew_lease(Machine& machine, RefreshLog& logs, const std::string& alias) {
    std::vector<std::string> reasons;
    if (!adapter_is_up(machine, alias)) reasons.emplace_back("未連線");
    if (!adapter_uses_dhcp(machine, alias)) reasons.emplace_back("非 DHCP");

    if (reasons.empty()) {
        run_logged(machine, logs, {"ipconfig", "/renew", alias});
    } else {
        logs.push_back(fmt::format("[ipconfig /renew] 跳過：{}（{}）", alias, join(reasons, ", ")));
    }
}

void flush_arp_cache(Machine& machine, RefreshLog& logs) {
    if (!run_logged(machine, logs, {"netsh", "interface", "ip", "delete", "arpcache"})) {
        run_logged(machine, logs, {"arp", "-d", "*"});
    }
}

bool netbios_is_enabled(Machine& machine, const std::string& guid) {
    return holds([&] {
        return machine.registry.open(keys::netbios_interface(guid), Access::read).integer("NetbiosOptions") == 0U;
    });
}

/// Windows releases and refreshes the names at most once in two minutes.
bool is_cooling_down(const StrippedResult& result) {
    const std::string text = lower(result.out + result.err);
    return contains(text, "2 分鐘") || contains(text, "2 minute") || contains(text, "try again");
}

void refresh_netbios_names(Machine& machine, RefreshLog& logs, const std::string& guid) {
    if (!netbios_is_enabled(machine, guid)) {
        logs.emplace_back("[nbtstat] 介面 NetBIOS 已停用，略過名稱刷新。");
        return;
    }
    run_logged(machine, logs, {"nbtstat", "-R"});

    const Words release{"nbtstat", "-RR"};
    const StrippedResult result = try_run(machine, release);
    logs.push_back(is_cooling_down(result) ? "[nbtstat -RR] 提示冷卻中，稍後自動生效（不影響設定）。"
                                           : command_block(release, result));
}

}  // namespace

ResultPair use_settings_now(Machine& machine, const std::string& guid, const std::string& display_name, bool auto_kick,
                            std::int64_t kick_seconds) {
    return guarded(refresh_failure_prefix, [&] {
        std::string alias = get_interface_alias_by_guid(machine, guid, display_name);
        // The lookup may find the adapter and yet no name.
        if (alias.empty()) alias = display_name;
        RefreshLog logs;
        if (auto_kick) logs.push_back("[強制斷線]\n" + kick_minecraft_sessions(machine, kick_seconds, alias, true).msg);
        run_logged(machine, logs, {"ipconfig", "/flushdns"});
        renew_lease(machine, logs, alias);
        flush_arp_cache(machine, logs);
        run_logged(machine, logs, {"ipconfig", "/registerdns"});
        refresh_netbios_names(machine, logs, guid);
        return join(logs, "\n\n");
    });
}

}  // namespace kestrova
