#include "core/tuning/registry_values.h"

namespace kestrova {

void write_values(RegistryKey key, const NumberValues& values) {
    for (const auto& [name, data] : values) {
        key.set(name, data);
    }
}

void write_or_delete_values(RegistryKey key, bool write, const NumberValues& values) {
    if (write) return write_values(std::move(key), values);
    for (const NumberValue& value : values) {
        key.remove(value.name);
    }
}

void write_or_delete_policy(Registry& registry, const KeyPath& key, bool write, const NumberValues& values) {
    auto policy = write ? registry.create(key) : open_if_present(registry, key, Access::write);
    if (policy) write_or_delete_values(std::move(*policy), write, values);
}

std::string with_admin_hint(std::string_view failure) {
    return std::string(failure) + "\n請以管理員身份執行程式\n錯誤: ";
}

}  // namespace kestrova
