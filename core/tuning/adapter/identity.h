#pragma once

// The three names of a network adapter: the description that the player picks, the GUID that names its registry keys,
// and the connection name (its alias) that command-line tools take.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/machine.h"
#include "core/foundation/result.h"
#include "platform/toolkit.h"

namespace kestrova {

struct NetworkInterface {
    std::string description;
    /// In braces, as the registry holds it.
    std::string guid;
    bool operator==(const NetworkInterface&) const = default;
};

/// In the registry's order. No description stands twice.
using NetworkInterfaces = std::vector<NetworkInterface>;

std::optional<std::string> guid_of(const NetworkInterfaces& interfaces, std::string_view description);

/// Of two adapters of one model, the later one takes the entry. A failure is shown in a pop-up, and what was gathered
/// is still returned.
NetworkInterfaces find_network_interfaces(Machine& machine, ui::Toolkit& toolkit);

/// Asks PowerShell, then `wmic`, and gives the fallback when neither knows. The GUID may lack its braces.
std::string get_interface_alias_by_guid(Machine& machine, std::string_view guid, std::string_view fallback_name = {});

/// The `netsh` command that switches a connection on or off.
Words adapter_switch_command(std::string_view interface_name, bool enable);

/// Takes the connection down for a second. Whatever goes wrong, it tries to bring it up again.
ResultPair restart_network_adapter(Machine& machine, const std::string& interface_name);

}  // namespace kestrova
