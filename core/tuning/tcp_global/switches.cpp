#include "core/tuning/tcp_global/switches.h"

#include <fmt/format.h>

#include "core/tuning/tcp_global/netsh.h"

namespace kestrova {
namespace {

/// What follows a switch's name in its failure texts.
struct SwitchWording {
    /// Before the detail of a command that failed.
    std::string_view refused;
    /// The detail of one that gave none.
    std::string_view no_detail;
    /// Before the text of any other error.
    std::string_view error;
};

constexpr SwitchWording blames_rights{"失敗。\n指令錯誤: ", "未知錯誤或權限不足", "失敗：\n錯誤: "};
constexpr SwitchWording blames_support{"失敗：", "未知錯誤或不支援", "失敗："};

struct GlobalSwitch {
    std::string_view setting;
    /// As the texts show it: a name that ends in Latin letters brings the blank that follows it.
    std::string_view name;
    SwitchWording wording = blames_rights;
    std::string_view context = "int";
    std::string_view level_when_on = "enabled";
};

ResultPair set_switch(Machine& machine, bool on, const GlobalSwitch& which) {
    const SwitchWording& wording = which.wording;
    return guarded(fmt::format("設定 {}{}", which.name, wording.error), [&]() -> ResultPair {
        const auto result =
            set_tcp_global(machine, which.context, which.setting, on ? which.level_when_on : "disabled");
        if (result.status == 0) return {true, fmt::format("{}設定已更新。", which.name)};
        const std::string detail = failure_detail(result, wording.no_detail);
        return {false, fmt::format("設定 {}{}{}", which.name, wording.refused, detail)};
    });
}

}  // namespace

ResultPair set_timestamps(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"timestamps", "TCP 時間戳"});
}

ResultPair set_auto_tuning(Machine& machine, bool disable) {
    return set_switch(machine, !disable,
                      {"autotuninglevel", "TCP 接收視窗自動調整", blames_rights, "interface", "normal"});
}

ResultPair set_ecn(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"ecncapability", "ECN "});
}

ResultPair set_tcp_chimney(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"chimney", "TCP Chimney Offload "});
}

ResultPair set_scaling_heuristics(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"heuristics", "Windows Scaling Heuristics "});
}

ResultPair set_rss(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"rss", "RSS "});
}

ResultPair set_rsc(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"rsc", "RSC "});
}

ResultPair set_tcp_fast_open(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"fastopen", "TCP Fast Open ", blames_support});
}

ResultPair set_non_sack_rtt_resiliency(Machine& machine, bool enable) {
    return set_switch(machine, enable, {"nonsackrttresiliency", "Non-SACK RTT Resiliency ", blames_support});
}

}  // namespace kestrova
