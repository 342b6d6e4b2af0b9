#include "core/tuning/tcp_global/dynamic_ports.h"

#include <array>

#include "core/tuning/tcp_global/netsh.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

constexpr std::array port_protocols{"tcp", "udp"};

std::optional<DynamicPortRange> read_port_range(Machine& machine, const std::string& protocol) {
    try {
        const auto result = machine.commands.run({"netsh", "interface", "ipv4", "show", "dynamicport", protocol});
        if (result.status != 0) return std::nullopt;
        const std::string listing = lower(result.out.text());
        const auto start = leading_integer(labelled_value(listing, "start port", decimal_digits));
        const auto count = leading_integer(labelled_value(listing, "number of ports", decimal_digits));
        if (!start || !count) return std::nullopt;
        return DynamicPortRange{*start, *count};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

ResultPair set_dynamic_port_range_ipv4(Machine& machine, bool enable, const LooseInteger& start,
                                       const LooseInteger& num) {
    const std::string failure = "設定 IPv4 動態埠範圍失敗：";
    return guarded(failure, [&]() -> ResultPair {
        const std::string first = "start=" + (enable ? start.text() : "49152");
        const std::string count = "num=" + (enable ? num.text() : "16384");
        for (const char* protocol : port_protocols) {
            const auto result =
                machine.commands.run({"netsh", "interface", "ipv4", "set", "dynamicport", protocol, first, count});
            if (result.status != 0) return {false, failure + failure_detail(result, "未知錯誤")};
        }
        return {true, "IPv4 動態埠範圍已更新。"};
    });
}

std::map<std::string, std::optional<DynamicPortRange>> read_ipv4_dynamic_port_range(Machine& machine) {
    std::map<std::string, std::optional<DynamicPortRange>> ranges;
    for (const char* protocol : port_protocols) {
        ranges[protocol] = read_port_range(machine, protocol);
    }
    return ranges;
}

}  // namespace kestrova
