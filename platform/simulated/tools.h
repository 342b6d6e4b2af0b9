#pragma once

// Models of the Windows command-line tools.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/commands.h"

namespace kestrova::simulated {

struct Adapter {
    std::string description;
    std::string guid;
    /// The connection name, by which the tools know the adapter.
    std::string alias;
    bool wireless = false;
    /// Empty while the adapter has no link.
    std::string gateway;
    bool enabled = true;
    bool dhcp = true;
    int mtu = 1500;

    bool connected() const { return enabled && !gateway.empty(); }
    bool operator==(const Adapter&) const = default;
};

inline const Adapter wired_adapter{.description = "Intel(R) Ethernet Connection I219-V",
                                   .guid = "{6B2F1C40-8D3A-4E57-9A10-3C5D7E9F1A2B}",
                                   .alias = "Ethernet",
                                   .gateway = "192.168.1.1"};

inline const Adapter wireless_adapter{.description = "Intel(R) Wi-Fi 6 AX201 160MHz",
                                      .guid = "{A41E7D92-05BC-4F68-B3D7-92E8C6F04D15}",
                                      .alias = "Wi-Fi",
                                      .wireless = true};

struct PortRange {
    int start = 49152;
    int count = 16384;
    bool operator==(const PortRange&) const = default;
};

/// What the tools read and change; as constructed, a fresh PC.
struct Network {
    std::vector<Adapter> adapters{wired_adapter, wireless_adapter};
    /// By the words of `netsh interface tcp set global`.
    std::map<std::string, std::string> tcp_global{
        {"rss", "enabled"},
        {"chimney", "disabled"},
        {"autotuninglevel", "normal"},
        {"congestionprovider", "default"},
        {"ecncapability", "disabled"},
        {"timestamps", "disabled"},
        {"initialrto", "3000"},
        {"rsc", "enabled"},
        {"nonsackrttresiliency", "disabled"},
        {"maxsynretransmissions", "2"},
        {"fastopen", "enabled"},
        {"fastopenfallback", "enabled"},
        {"pacingprofile", "off"},
        {"heuristics", "disabled"},
    };
    std::map<std::string, PortRange> dynamic_ports{{"tcp", {}}, {"udp", {}}};
    /// The largest packet, headers included, that reaches another host whole.
    int path_mtu = 1500;

    bool operator==(const Network&) const = default;
};

/// Lines end in "\n".
struct ToolReply {
    std::int64_t status = 0;
    std::string out;
    std::string err;
};

/// The programs that the PC has.
std::set<std::string> tool_names();

/// Nothing for a program that the PC does not have. Arguments that a tool does not know give a non-zero status.
std::optional<ToolReply> run_tool(Network& network, const Words& words);

}  // namespace kestrova::simulated
