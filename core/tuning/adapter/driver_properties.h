#pragma once

// The keywords of an adapter's driver. They take effect when the adapter next starts; nothing here restarts it.

#include <optional>
#include <string_view>

#include "core/foundation/operations.h"

namespace kestrova {

/// The first driver key that carries the GUID (braces included, in any case), opened for writing. Throws when the
/// class key or the key that matches is refused; any other key that cannot be read is passed over.
std::optional<RegistryKey> find_adapter_class_subkey(Machine& machine, std::string_view guid);

inline constexpr int default_adapter_buffers = 512;

ResultPair set_adapter_properties(Machine& machine, std::string_view guid, bool lso_disable, bool moderation_disable,
                                  bool tcp_checksum_disable, bool udp_checksum_disable,
                                  const LooseInteger& rx_buffers = default_adapter_buffers,
                                  const LooseInteger& tx_buffers = default_adapter_buffers);

template <>
inline constexpr std::tuple default_arguments<set_adapter_properties>{default_adapter_buffers, default_adapter_buffers};

ResultPair set_adapter_rss(Machine& machine, std::string_view guid, bool enable);

inline constexpr bool default_eee_green_disable = true;

/// These four count a missing adapter as a skip, which is a success.
ResultPair set_nic_flow_control(Machine& machine, std::string_view guid, bool disable);
ResultPair set_nic_advanced_aggressive(Machine& machine, std::string_view guid, bool enable);
ResultPair set_adapter_eee_green(Machine& machine, std::string_view guid, bool disable = default_eee_green_disable);
ResultPair set_interrupt_moderation(Machine& machine, std::string_view guid, bool disable);

}  // namespace kestrova
