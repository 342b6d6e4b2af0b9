/*
 * Imitates the netsh commands that configure TCP, port ranges and adapters, working on the Network
 * that it is given. run_netsh finds the command in a table by its fixed words and its exact number
 * of arguments, then passes only the arguments to the handler. The handlers look up adapters and
 * "name=value" arguments, check them before they change the Network, and reply with an exit code
 * and text in netsh's layout. A later show command therefore reports what an earlier set command
 * stored.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/simulated/models.h"
#include "platform/strings.h"

namespace kestrova::simulated {
namespace {

// One global TCP setting: the word that names it in a set command and in Network::tcp_global, its
// label in the listing, and the levels that it accepts.
struct TcpSetting {
    std::string_view word;
    /// Empty for a setting that the listing does not show.
    std::string_view label;
    // Separated by single spaces; set_tcp_global splits them and compares whole words.
    std::string_view levels;
};

constexpr std::string_view on_or_off = "enabled disabled";

constexpr auto tcp_settings = std::to_array<TcpSetting>({
    {"rss", "Receive-Side Scaling State", on_or_off},
    {"chimney", "Chimney Offload State", on_or_off},
    {"autotuninglevel", "Receive Window Auto-Tuning Level", "disabled highlyrestricted restricted normal experimental"},
    {"congestionprovider", "Add-On Congestion Control Provider", "none ctcp cubic newreno"},
    {"ecncapability", "ECN Capability", on_or_off},
    {"timestamps", "RFC 1323 Timestamps", on_or_off},
    {"initialrto", "Initial RTO", "3000"},
    {"rsc", "Receive Segment Coalescing State", on_or_off},
    {"nonsackrttresiliency", "Non Sack Rtt Resiliency", on_or_off},
    {"maxsynretransmissions", "Max SYN Retransmissions", "1 2 3 4 5 6 7 8"},
    {"fastopen", "Fast Open", on_or_off},
    {"fastopenfallback", "Fast Open Fallback", on_or_off},
    {"pacingprofile", "Pacing Profile", "off default compat lowdelay internet"},
    {"heuristics", "", on_or_off},
});

/// netsh reports its errors on the standard output.
const ToolReply netsh_ok{0, "Ok.\n\n"};
const ToolReply incorrect_parameter{1, "The parameter is incorrect.\n\n"};
// The handlers look for the adapter before they check the other arguments, so this reply wins when
// both are wrong.
const ToolReply unknown_interface{1, "An interface with this name is not registered with the router.\n\n"};

/// What follows "name=" among the arguments; empty when none has it.
std::string named(const Words& arguments, std::string_view name) {
    // The equals sign belongs to the prefix, so that "fastopen" does not match
    // "fastopenfallback=enabled". A value left empty, as in "mtu=", looks the same to callers as a
    // missing argument.
    const std::string prefix = std::string(name) + '=';
    const auto found = std::ranges::find_if(arguments, [&](const auto& word) { return word.starts_with(prefix); });
    return found == arguments.end() ? std::string() : found->substr(prefix.size());
}

/// The adapter that the first argument names, with or without "name=".
Adapter* named_adapter(Network& network, const Words& arguments) {
    // Reads arguments[0] unchecked, so each command whose handler calls this needs an argument
    // count of at least 1 in netsh_commands.
    return find_adapter(network, arguments[0].starts_with("name=") ? named(arguments, "name") : arguments[0]);
}

ToolReply show_tcp_global(Network& network, const Words&) {
    std::string listing = "Querying active state...\n\nTCP Global Parameters\n" + std::string(46, '-') + '\n';
    for (const TcpSetting& setting : tcp_settings) {
        // Such a setting, here "heuristics", can be set but stays out of the listing.
        if (setting.label.empty()) continue;
        listing += fmt::format("{:<36}: {} \n", setting.label, network.tcp_global[std::string(setting.word)]);
    }
    return {0, listing + '\n'};
}

ToolReply set_tcp_global(Network& network, const Words& arguments) {
    for (const TcpSetting& setting : tcp_settings) {
        const std::string level = named(arguments, setting.word);
        // A setting that the argument does not name yields an empty level, which is in no list, so
        // the loop moves on. "rss=enabled" stops at the first entry, while "initialrto=2000"
        // matches none and ends as an incorrect parameter.
        if (std::ranges::count(split(setting.levels, " "), level) == 0) continue;
        network.tcp_global[std::string(setting.word)] = level;
        return netsh_ok;
    }
    return incorrect_parameter;
}

ToolReply show_dynamic_ports(Network& network, const Words& arguments) {
    const auto range = network.dynamic_ports.find(arguments[0]);
    if (range == network.dynamic_ports.end()) return incorrect_parameter;
    return {0, fmt::format("\nProtocol {} Dynamic Port Range\n{:-<33}\nStart Port      : {}\nNumber of Ports : {}\n\n",
                           range->first, "", range->second.start, range->second.count)};
}

ToolReply set_dynamic_ports(Network& network, const Words& arguments) {
    const auto range = network.dynamic_ports.find(arguments[0]);
    const std::optional<int> start = number_within(named(arguments, "start"), 1024, 65535);
    // The range must end at port 65535 or below. A start of 49152 allows at most 65536 - 49152 =
    // 16384 ports, and a start above 65281 leaves no room for the minimum of 255. Without a valid
    // start the bound means nothing, but the next line refuses the command anyway.
    const std::optional<int> count = number_within(named(arguments, "num"), 255, 65536 - start.value_or(0));
    if (range == network.dynamic_ports.end() || !start || !count) return incorrect_parameter;
    range->second = {*start, *count};
    return netsh_ok;
}

ToolReply set_subinterface(Network& network, const Words& arguments) {
    Adapter* adapter = named_adapter(network, arguments);
    if (!adapter) return unknown_interface;
    const std::optional<int> mtu = number_within(named(arguments, "mtu"), 352, 9000);
    // A change that is not asked to be persistent is refused, and the adapter keeps its MTU.
    if (!mtu || named(arguments, "store") != "persistent") return incorrect_parameter;
    adapter->mtu = *mtu;
    return netsh_ok;
}

ToolReply set_interface(Network& network, const Words& arguments) {
    Adapter* adapter = named_adapter(network, arguments);
    if (!adapter) return unknown_interface;
    const std::string state = named(arguments, "admin");
    if (state != "enable" && state != "disable") return incorrect_parameter;
    adapter->enabled = state == "enable";
    // Success is a blank line here, not the "Ok." of the other set commands.
    return {0, "\n"};
}

ToolReply show_interface(Network& network, const Words& arguments) {
    const Adapter* adapter = named_adapter(network, arguments);
    if (!adapter) return unknown_interface;
    return {0, fmt::format("\n{}\n   Type:                 Dedicated\n   Administrative state: {}\n"
                           "   Connect state:        {}\n\n",
                           adapter->alias, adapter->enabled ? "Enabled" : "Disabled",
                           adapter->connected() ? "Connected" : "Disconnected")};
}

ToolReply show_ip_config(Network& network, const Words& arguments) {
    const Adapter* adapter = named_adapter(network, arguments);
    if (!adapter) return unknown_interface;
    return {0, fmt::format("\nConfiguration for interface \"{}\"\n    DHCP enabled:                         {}\n\n",
                           adapter->alias, adapter->dhcp ? "Yes" : "No")};
}

// A command's fixed words, the exact number of arguments behind them, and its handler.
struct NetshCommand {
    std::string_view words;
    // Handlers index their arguments without checking the size, so this count is their
    // precondition.
    std::size_t argument_count;
    ToolReply (*run)(Network&, const Words&);
};

constexpr auto netsh_commands = std::to_array<NetshCommand>({
    {"interface tcp show global", 0, show_tcp_global},
    {"interface tcp set global", 1, set_tcp_global},
    {"interface ipv4 show dynamicport", 1, show_dynamic_ports},
    {"interface ipv4 set dynamicport", 3, set_dynamic_ports},
    {"interface ipv4 set subinterface", 3, set_subinterface},
    {"interface set interface", 2, set_interface},
    {"interface show interface", 1, show_interface},
    {"interface ip show config", 1, show_ip_config},
    {"interface ip delete arpcache", 0, [](Network&, const Words&) { return netsh_ok; }},
});

}  // namespace

ToolReply run_netsh(Network& network, const Words& arguments) {
    Words words = arguments;
    // Only this abbreviation is understood; the other words must be spelled out in the table's
    // lower case.
    if (!words.empty() && words[0] == "int") words[0] = "interface";
    for (const NetshCommand& command : netsh_commands) {
        const Words expected = split(command.words, " ");
        // A wrong number of arguments makes the command unknown rather than its parameter
        // incorrect. The check also ensures that the words are at least as many as the expected
        // ones before they are compared.
        if (words.size() != expected.size() + command.argument_count) continue;
        const auto [unmatched, rest] = std::ranges::mismatch(expected, words);
        // When all the expected words matched, `rest` points at the first argument. For "int tcp
        // set global rss=enabled", four words match and the handler gets just "rss=enabled".
        if (unmatched == expected.end()) return command.run(network, Words(rest, words.end()));
    }
    // Quotes the arguments as they were given, so "int" is not expanded here.
    return {1, fmt::format("The following command was not found: {}.\n", join(arguments, " "))};
}

}  // namespace kestrova::simulated
