/*
 * Gathers the registry setters with the deferred calls and key paths that their tests share.
 */
#pragma once

#include "core/tuning/tcpip_registry/acknowledgement.h"
#include "core/tuning/tcpip_registry/nagle.h"
#include "core/tuning/tcpip_registry/name_resolution.h"
#include "core/tuning/tcpip_registry/parameters.h"
#include "core/tuning/tcpip_registry/protocol.h"
#include "core/tuning/tcpip_registry/services.h"
#include "core/tuning/tcpip_registry/winsock.h"
#include "tests/support/fixtures.h"

namespace kestrova {

/// A call that is not yet made.
template <auto Setter>
Step call(auto... arguments) {
    // The step's name stays empty, since these tests identify a call by its message or prefix.
    return step<Setter>("", arguments...);
}

inline KeyPath service_key(const std::string& path) {
    // The raw string ends in a backslash, so path must not begin with one.
    return {Hive::local_machine, R"(SYSTEM\CurrentControlSet\Services\)" + path};
}

inline const KeyPath stack_key = service_key(R"(Tcpip\Parameters)");

inline KeyPath interface_key(const std::string& guid) {
    return service_key(R"(Tcpip\Parameters\Interfaces\)" + guid);
}

}  // namespace kestrova
