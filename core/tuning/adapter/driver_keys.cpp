#include "core/tuning/adapter/driver_keys.h"

#include "core/foundation/keys.h"
#include "platform/error.h"

namespace kestrova {
namespace {

std::optional<std::string> driver_text(Registry& registry, std::string_view key_name, std::string_view value_name) {
    try {
        return registry.open(subkey(keys::adapter_class, key_name), Access::read).text(value_name);
    } catch (const SystemError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::string> driver_key_names(Registry& registry) {
    const RegistryKey class_key = registry.open(keys::adapter_class, Access::read);
    try {
        return class_key.subkeys();
    } catch (const SystemError&) {
        return {};
    }
}

std::optional<std::string> driver_description(Registry& registry, std::string_view key_name) {
    return driver_text(registry, key_name, "DriverDesc");
}

std::optional<std::string> driver_guid(Registry& registry, std::string_view key_name) {
    return driver_text(registry, key_name, "NetCfgInstanceId");
}

}  // namespace kestrova
