#pragma once

// Registry keys that more than one part of the engine writes or reads.

#include <string_view>

#include "platform/registry.h"

namespace kestrova::keys {

inline const KeyPath tcpip_parameters{Hive::local_machine, R"(SYSTEM\CurrentControlSet\Services\Tcpip\Parameters)"};
inline const KeyPath afd_parameters{Hive::local_machine, R"(SYSTEM\CurrentControlSet\Services\Afd\Parameters)"};
inline const KeyPath dns_cache_parameters{Hive::local_machine,
                                          R"(SYSTEM\CurrentControlSet\Services\Dnscache\Parameters)"};
inline const KeyPath adapter_class{Hive::local_machine,
                                   R"(SYSTEM\CurrentControlSet\Control\Class\{4d36e972-e325-11ce-bfc1-08002be10318})"};
inline const KeyPath system_profile{Hive::local_machine,
                                    R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Multimedia\SystemProfile)"};
inline const KeyPath games_task{Hive::local_machine, system_profile.path + R"(\Tasks\Games)"};

/// An adapter's keys. Both throw std::invalid_argument for a GUID that would name some other key.
KeyPath tcpip_interface(std::string_view guid);
KeyPath netbios_interface(std::string_view guid);

}  // namespace kestrova::keys
