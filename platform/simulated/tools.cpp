/*
 * Answers Windows network command lines from the state in a `Network`, without starting a process.
 * `run_tool` takes the line already split into words: the first word picks a model function, which
 * gets the remaining words, and a line without a model is looked up whole in a table of fixed
 * answers. `tool_names` draws on the same two tables, so a program exists as soon as either names
 * it.
 */
#include "platform/simulated/tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/simulated/models.h"
#include "platform/strings.h"

namespace kestrova::simulated {
namespace {

const ToolReply bad_usage{1, "Error: unrecognized or incomplete command line.\n"};

std::string ipconfig_block(const Adapter& adapter) {
    const std::string header =
        fmt::format("\n{} adapter {}:\n\n", adapter.wireless ? "Wireless LAN" : "Ethernet", adapter.alias);
    if (!adapter.connected()) return header + "   Media State . . . . . . . . . . . : Media disconnected\n";
    return header + fmt::format(
                        "   IPv4 Address. . . . . . . . . . . : {0}00\n"
                        "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\n"
                        "   Default Gateway . . . . . . . . . : {0}\n",
                        adapter.gateway);
}

ToolReply run_ipconfig(Network& network, const Words& arguments) {
    std::string out = "\nWindows IP Configuration\n\n";
    if (arguments.empty()) {
        for (const Adapter& adapter : network.adapters) {
            if (adapter.enabled) out += ipconfig_block(adapter);
        }
        return {0, out};
    }
    if (arguments == Words{"/flushdns"}) return {0, out + "Successfully flushed the DNS Resolver Cache.\n"};
    if (arguments == Words{"/registerdns"}) {
        return {0, out + "Registration of the DNS resource records for all adapters has been initiated.\n"};
    }
    if (arguments.size() != 2 || arguments[0] != "/renew") return bad_usage;
    const Adapter* adapter = find_adapter(network, arguments[1]);
    // Renewing changes nothing in the network. An unknown alias, a missing link and a fixed
    // address (`dhcp` false) all end in the failure below.
    if (adapter && adapter->connected() && adapter->dhcp) return {0, out + ipconfig_block(*adapter)};
    return {1, out + "The operation failed as no adapter is in the state permissible for this operation.\n"};
}

struct PingRequest {
    std::string host;
    int count = 4;
    int size = 32;
    int wait = 4000;
    bool whole = false;
};

// Each option is mapped to the member of `request` that it fills, so a repeated option overwrites
// the earlier number.
std::optional<PingRequest> read_ping_request(const Words& arguments) {
    PingRequest request;
    const std::map<std::string, int*> numbers{{"-n", &request.count}, {"-l", &request.size}, {"-w", &request.wait}};
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        if (const auto option = numbers.find(*word); option != numbers.end()) {
            // Steps on to the option's value and tests for the end before reading it. With `-n` as
            // the last word the function returns here, before the loop could step past the end.
            const std::optional<int> number = ++word == arguments.end() ? std::nullopt : number_within(*word, 0, 65500);
            if (!number) return std::nullopt;
            *option->second = *number;
        } else if (*word == "-f") {
            request.whole = true;
        } else if (*word != "-4") {
            if (word->starts_with('-') || !request.host.empty()) return std::nullopt;
            request.host = *word;
        }
    }
    if (request.host.empty() || request.count == 0) return std::nullopt;
    return request;
}

/// Every host answers, except those under the reserved domain ".invalid".
ToolReply run_ping(Network& network, const Words& arguments) {
    const std::optional<PingRequest> request = read_ping_request(arguments);
    if (!request) return bad_usage;
    if (request->host.ends_with(".invalid")) {
        return {1, fmt::format("Ping request could not find host {}. Please check the name and try again.\n",
                               request->host)};
    }
    constexpr int header_size = 28;
    // With a path MTU of 1500, `-f -l 1472` makes exactly 1500 and passes, while 1473 fails.
    // Without `-f` no size is too large.
    const bool too_large = request->whole && request->size + header_size > network.path_mtu;
    std::string out = fmt::format("\nPinging {} with {} bytes of data:\n", request->host, request->size);
    for (int echo = 0; echo < request->count; ++echo) {
        out += too_large
                   ? "Packet needs to be fragmented but DF set.\n"
                   : fmt::format("Reply from 203.0.113.7: bytes={} time={}ms TTL=55\n", request->size, 20 + echo % 3);
    }
    return {too_large ? 1 : 0, out};
}

ToolReply run_wmic(Network& network, const Words& arguments) {
    // Five words are the least that leave a condition in `arguments[2]` and two words of action
    // after it.
    if (arguments.size() < 5 || arguments[1] != "where") return bad_usage;
    const Words action(arguments.begin() + 3, arguments.end());
    if (arguments[0] == "nic" && action == Words{"get", "NetConnectionID", "/value"}) {
        const Adapter* adapter = adapter_mentioned_in(network, arguments[2]);
        if (adapter) return {0, "\n\nNetConnectionID=" + adapter->alias + "\n\n"};
    } else if (arguments[0] != "process" || action[0] != "call") {
        return bad_usage;
    }
    // Reached by a `nic` query whose condition mentions no known adapter, and by every `process`
    // call. The status is still 0, so only `err` tells that nothing was found.
    return {0, "", "No Instance(s) Available.\n"};
}

/// The tools whose answer depends on nothing.
const std::map<std::string, std::string> fixed_answers{
    {"arp -d *", ""},
    {"nbtstat -R", "    Successful purge and preload of the NBT Remote Cache Name Table.\n"},
    {"nbtstat -RR", "    The NetBIOS names registered by this computer have been refreshed.\n"},
    {"sc query dnscache", "\nSERVICE_NAME: dnscache\n        STATE              : 4  RUNNING\n"},
};

// Searched before `fixed_answers`, so a fixed line whose first word stands here would never be
// reached.
const std::map<std::string, ToolReply (*)(Network&, const Words&)> models{
    {"ipconfig", run_ipconfig},     {"netsh", run_netsh}, {"ping", run_ping},
    {"powershell", run_powershell}, {"wmic", run_wmic},
};

}  // namespace

// The pointer leads into `network.adapters`: a change through it changes the network, and it holds
// only until the vector reallocates.
Adapter* find_adapter(Network& network, std::string_view alias) {
    const auto found =
        std::ranges::find(network.adapters, lower(alias), [](const Adapter& adapter) { return lower(adapter.alias); });
    return found == network.adapters.end() ? nullptr : &*found;
}

// Looks for each GUID without its braces, ignoring case. A `guid` must have text between its
// braces, as an empty remainder would match every text.
Adapter* adapter_mentioned_in(Network& network, std::string_view text) {
    const auto found = std::ranges::find_if(network.adapters, [lowered = lower(text)](const Adapter& adapter) {
        return contains(lowered, lower(adapter.guid.substr(1, adapter.guid.size() - 2)));
    });
    return found == network.adapters.end() ? nullptr : &*found;
}

// The digit test comes first because `from_chars` alone would accept a minus sign and read "12x"
// as 12. A number too large for an int gives nothing, and both bounds are allowed.
std::optional<int> number_within(std::string_view text, int low, int high) {
    int number = 0;
    if (!is_digits(text) || std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) {
        return std::nullopt;
    }
    if (number < low || number > high) return std::nullopt;
    return number;
}

std::set<std::string> tool_names() {
    std::set<std::string> names;
    for (const auto& [name, model] : models) {
        names.insert(name);
    }
    for (const auto& [command, answer] : fixed_answers) {
        names.insert(split(command, " ").front());
    }
    return names;
}

std::optional<ToolReply> run_tool(Network& network, const Words& words) {
    if (words.empty()) return std::nullopt;
    if (const auto model = models.find(words[0]); model != models.end()) {
        return model->second(network, Words(words.begin() + 1, words.end()));
    }
    // The words must join to the exact line: "arp -d *" is answered here, while "arp -a" goes on
    // to `bad_usage`.
    if (const auto fixed = fixed_answers.find(join(words, " ")); fixed != fixed_answers.end()) {
        return ToolReply{0, fixed->second};
    }
    if (tool_names().contains(words[0])) return bad_usage;
    return std::nullopt;
}

}  // namespace kestrova::simulated
