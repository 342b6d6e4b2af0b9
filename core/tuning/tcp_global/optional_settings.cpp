#include "core/tuning/tcp_global/optional_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/tuning/tcp_global/netsh.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

constexpr std::array congestion_providers{"ctcp", "cubic", "newreno", "none"};
constexpr std::array pacing_profiles{"off", "default", "compat", "lowdelay", "internet"};

/// Both outputs in lower case, whatever the exit status.
std::string global_listing(Machine& machine, const std::string& context) {
    const CommandResult result = machine.commands.run({"netsh", context, "tcp", "show", "global"});
    return lower(result.out.text() + result.err.text());
}

bool lists_congestion_provider(std::string_view listing) {
    return std::ranges::any_of(split(listing, "\n"), [](std::string_view line) {
        return skip_past(line, "congestion") && contains(line, "provider");
    });
}

}  // namespace

ResultPair set_max_syn_retransmissions(Machine& machine, const LooseInteger& count) {
    return skippable("Max SYN Retransmissions 已跳過：", [&]() -> std::string {
        const char* const unsupported = "此系統不支援 Max SYN Retransmissions（已跳過）";
        if (!lists_syn_retransmissions(global_listing(machine, "interface"))) return unsupported;
        const std::string retries = std::to_string(count.clamp(1, 8));
        if (set_tcp_global(machine, "interface", "maxsynretransmissions", retries).status != 0) return unsupported;
        return fmt::format("Max SYN Retransmissions 已設為 {}。", retries);
    });
}

ResultPair set_congestion_provider(Machine& machine, std::string_view provider) {
    return skippable("切換擁塞控制時發現環境不支援，已跳過：", [&]() -> std::string {
        std::string name = lower(strip(provider));
        if (name == "default") name = "none";
        if (std::ranges::count(congestion_providers, name) == 0) {
            return fmt::format("已跳過：不支援的擁塞控制名稱 {}", provider);
        }
        const char* const unsupported = "此系統不支援切換擁塞控制（已跳過）";
        if (!lists_congestion_provider(global_listing(machine, "int"))) return unsupported;
        if (set_tcp_global(machine, "int", "congestionprovider", name).status != 0) return unsupported;
        return fmt::format("擁塞控制已設為 {}。", provider);
    });
}

ResultPair set_pacing_profile(Machine& machine, std::string_view mode) {
    return skippable("PacingProfile 設定略過：", [&]() -> std::string {
        std::string profile = lower(mode);
        if (std::ranges::count(pacing_profiles, profile) == 0) profile = "off";
        if (set_tcp_global(machine, "int", "pacingprofile", profile).status != 0) {
            return "此系統不支援 PacingProfile（已略過）。";
        }
        return fmt::format("PacingProfile 已設為 {}.", profile);
    });
}

}  // namespace kestrova
