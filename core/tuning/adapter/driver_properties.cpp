#include "core/tuning/adapter/driver_properties.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "core/foundation/keys.h"
#include "core/tuning/adapter/driver_keys.h"
#include "platform/error.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

/// Drivers keep even their numbers as text.
struct Keyword {
    std::string_view name;
    std::string_view data;
};

struct KeywordChange {
    std::vector<Keyword> keywords;
    std::string success;
    ResultPair not_found;
};

std::string_view on_unless(bool disable) {
    return disable ? "0" : "1";
}

/// On for both receiving and transmitting.
std::string_view both_ways_unless(bool disable) {
    return disable ? "0" : "3";
}

/// A keyword that is refused does not hold up the others; the first refusal is thrown once all have been tried.
ResultPair change_keywords(Machine& machine, std::string_view guid, const KeywordChange& change) {
    // A text with a NUL is no GUID at all, so it is refused rather than passed over as an adapter that is missing.
    if (guid.find('\0') != std::string_view::npos) throw std::invalid_argument("not a valid interface GUID");
    auto key = find_adapter_class_subkey(machine, guid);
    if (!key) return change.not_found;

    std::exception_ptr refusal;
    for (const auto& [name, data] : change.keywords) {
        try {
            key->set(name, data);
        } catch (const SystemError&) {
            if (!refusal) refusal = std::current_exception();
        }
    }
    if (refusal) std::rethrow_exception(refusal);
    return {true, change.success};
}

}  // namespace

std::optional<RegistryKey> find_adapter_class_subkey(Machine& machine, std::string_view guid) {
    const std::string wanted = lower(guid);
    for (const std::string& name : driver_key_names(machine.registry)) {
        const auto candidate = driver_guid(machine.registry, name);
        if (candidate && lower(*candidate) == wanted) {
            return machine.registry.open(subkey(keys::adapter_class, name), Access::read_write);
        }
    }
    return std::nullopt;
}

ResultPair set_adapter_properties(Machine& machine, std::string_view guid, bool lso_disable, bool moderation_disable,
                                  bool tcp_checksum_disable, bool udp_checksum_disable, const LooseInteger& rx_buffers,
                                  const LooseInteger& tx_buffers) {
    return guarded("Failed to set adapter properties: ", [&] {
        const std::string& rx = rx_buffers.text();
        const std::string& tx = tx_buffers.text();
        const KeywordChange change{
            .keywords = {{"*LsoV2IPv4", on_unless(lso_disable)},
                         {"*InterruptModeration", on_unless(moderation_disable)},
                         {"*TCPChecksumOffloadIPv4", both_ways_unless(tcp_checksum_disable)},
                         {"*UDPChecksumOffloadIPv4", both_ways_unless(udp_checksum_disable)},
                         {"*ReceiveBuffers", rx},
                         {"*TransmitBuffers", tx}},
            .success = fmt::format("NIC {} properties updated (Buffers: RX={}, TX={}).", guid, rx, tx),
            .not_found = {false, "Could not find the specified network adapter GUID."}};
        return change_keywords(machine, guid, change);
    });
}

ResultPair set_adapter_rss(Machine& machine, std::string_view guid, bool enable) {
    const std::string_view state = on_unless(!enable);
    const KeywordChange change{.keywords = {{"*RSS", state}, {"RSS", state}},
                               .success = "NIC RSS 設定已更新。",
                               .not_found = {false, "找不到指定的網路介面卡或不支援 RSS。"}};
    return guarded("設定 NIC RSS 失敗：", [&] { return change_keywords(machine, guid, change); });
}

ResultPair set_nic_flow_control(Machine& machine, std::string_view guid, bool disable) {
    const std::string_view state = both_ways_unless(disable);
    const KeywordChange change{.keywords = {{"*FlowControl", state}, {"FlowControl", state}, {"FlowControlCap", state}},
                               .success = fmt::format("NIC 流量控制已{}。", disable ? "停用" : "還原"),
                               .not_found = {true, "未找到流量控制選項，已跳過。"}};
    return guarded("設定流量控制失敗: ", [&] { return change_keywords(machine, guid, change); });
}

ResultPair set_nic_advanced_aggressive(Machine& machine, std::string_view guid, bool enable) {
    // Each of these features adds delay, so the aggressive state has them off.
    const std::string_view state = on_unless(enable);
    const KeywordChange change{.keywords = {{"*JumboPacket", "1514"},
                                            {"ReceiveThrottleEnable", state},
                                            {"*InterruptModeration", state},
                                            {"WaitAutoNegComplete", state},
                                            {"SpeedDuplex", "0"},
                                            {"EnableAdaptiveIFS", state}},
                               .success = fmt::format("NIC 進階極限設定已{}。", enable ? "啟用" : "還原"),
                               .not_found = {true, "未找到 NIC 進階設定，已跳過。"}};
    return guarded("設定 NIC 進階失敗: ", [&] { return change_keywords(machine, guid, change); });
}

ResultPair set_adapter_eee_green(Machine& machine, std::string_view guid, bool disable) {
    const std::string_view state = on_unless(disable);
    const KeywordChange change{
        .keywords = {{"*EEE", state}, {"EEE", state}, {"EEELinkAdvertisement", state}, {"EnableGreenEthernet", state}},
        .success = "NIC EEE/Green 設定已更新。",
        .not_found = {true, "未找到可設定的 EEE/Green 項，已跳過。"}};
    return guarded("設定 NIC EEE/Green 失敗：", [&] { return change_keywords(machine, guid, change); });
}

ResultPair set_interrupt_moderation(Machine& machine, std::string_view guid, bool disable) {
    const std::string_view state = on_unless(disable);
    const KeywordChange change{.keywords = {{"*InterruptModeration", state}, {"ITR", state}, {"*ITR", state}},
                               .success = fmt::format("網卡 {} 的中斷調節已更新。", guid),
                               .not_found = {true, "未找到可設定的中斷調節選項，已跳過。"}};
    return guarded("設定中斷調節失敗: ", [&] { return change_keywords(machine, guid, change); });
}

}  // namespace kestrova
