#include "core/foundation/keys.h"

#include <stdexcept>

namespace kestrova::keys {
namespace {

std::string checked_guid(std::string_view guid) {
    if (!is_key_name(guid)) throw std::invalid_argument("not a valid interface GUID");
    return std::string(guid);
}

}  // namespace

KeyPath tcpip_interface(std::string_view guid) {
    return subkey(subkey(tcpip_parameters, "Interfaces"), checked_guid(guid));
}

KeyPath netbios_interface(std::string_view guid) {
    return subkey({Hive::local_machine, R"(SYSTEM\CurrentControlSet\services\NetBT\Parameters\Interfaces)"},
                  "Tcpip_" + checked_guid(guid));
}

}  // namespace kestrova::keys
