#include "core/tuning/adapter/identity.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/foundation/scripting.h"
#include "core/tuning/adapter/driver_keys.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

void add_interface(NetworkInterfaces& interfaces, Registry& registry, std::string_view key_name) {
    const auto description = driver_description(registry, key_name);
    const auto guid = driver_guid(registry, key_name);
    // "@" begins a reference to a resource, which is no name to show.
    if (!description || !guid || description->starts_with('@')) return;

    const auto known = std::ranges::find(interfaces, *description, &NetworkInterface::description);
    if (known == interfaces.end()) {
        interfaces.push_back({*description, *guid});
    } else {
        known->guid = *guid;
    }
}

/// The GUID without its braces. Nothing unless it is safe to put into a script as it stands.
std::optional<std::string_view> bare_guid(std::string_view guid) {
    const std::size_t first = guid.find_first_not_of("{}");
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view bare = guid.substr(first, guid.find_last_not_of("{}") + 1 - first);
    if (bare.find_first_not_of("0123456789abcdefABCDEF-") != std::string_view::npos) return std::nullopt;
    return bare;
}

std::string stripped_first_line(std::string_view text) {
    return strip(text.substr(0, text.find('\n')));
}

std::optional<std::string> alias_from_powershell(Machine& machine, std::string_view guid) {
    const StrippedResult answer = try_run(
        machine,
        powershell(fmt::format("(Get-NetAdapter | Where-Object {{ $_.InterfaceGuid -eq '{0}' -or "
                               "$_.InterfaceGuid -eq '{{{0}}}' }} | Select-Object -First 1 -ExpandProperty Name)",
                               guid)));
    if (answer.status != 0 || answer.out.empty()) return std::nullopt;
    return stripped_first_line(answer.out);
}

std::optional<std::string> alias_from_wmic(Machine& machine, std::string_view guid) {
    const StrippedResult answer =
        try_run(machine, {"wmic", "nic", "where", "GUID=" + wmi_literal(guid), "get", "NetConnectionID", "/value"});
    std::string_view rest = answer.out;
    if (answer.status != 0 || !skip_past(rest, "NetConnectionID=")) return std::nullopt;
    return stripped_first_line(rest);
}

void require_switched(const StrippedResult& result) {
    if (result.status == 0) return;
    throw std::runtime_error(result.detail().empty() ? fmt::format("netsh rc={}", result.status) : result.detail());
}

}  // namespace

std::optional<std::string> guid_of(const NetworkInterfaces& interfaces, std::string_view description) {
    const auto found = std::ranges::find(interfaces, description, &NetworkInterface::description);
    if (found == interfaces.end()) return std::nullopt;
    return found->guid;
}

NetworkInterfaces find_network_interfaces(Machine& machine, ui::Toolkit& toolkit) {
    NetworkInterfaces interfaces;
    try {
        for (const std::string& name : driver_key_names(machine.registry)) {
            if (name != "Properties") add_interface(interfaces, machine.registry, name);
        }
    } catch (const std::exception& error) {
        toolkit.popup({.kind = ui::Popup::Kind::scrolled,
                       .texts = {"錯誤", fmt::format("無法讀取網路介面卡資訊。\n錯誤: {}", error.what())},
                       .size = ui::Size{80, 10}});
    }
    return interfaces;
}

std::string get_interface_alias_by_guid(Machine& machine, std::string_view guid, std::string_view fallback_name) {
    if (const auto bare = bare_guid(guid)) {
        if (auto alias = alias_from_powershell(machine, *bare)) return *alias;
        if (auto alias = alias_from_wmic(machine, *bare)) return *alias;
    }
    return std::string(fallback_name);
}

Words adapter_switch_command(std::string_view interface_name, bool enable) {
    return {"netsh",
            "interface",
            "set",
            "interface",
            std::string(interface_name),
            enable ? "admin=enable" : "admin=disable"};
}

ResultPair restart_network_adapter(Machine& machine, const std::string& interface_name) {
    const auto switch_adapter = [&](bool enable) {
        return try_run(machine, adapter_switch_command(interface_name, enable));
    };
    return guarded("重啟網路介面卡失敗。\n錯誤: ", [&] {
        const StrippedResult down = switch_adapter(false);
        try {
            machine.system.wait(std::chrono::seconds(1));
        } catch (...) {
            switch_adapter(true);
            throw;
        }
        const StrippedResult up = switch_adapter(true);
        require_switched(down);
        require_switched(up);
        return fmt::format("'{}' 網路介面卡已重啟。", interface_name);
    });
}

}  // namespace kestrova
