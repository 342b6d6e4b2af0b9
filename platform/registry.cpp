#include "platform/registry.h"

#include <stdexcept>
#include <utility>

#include "platform/error.h"

namespace kestrova {
namespace {

template <class T>
std::optional<T> data_as(const std::optional<RegistryValue>& value) {
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return std::nullopt;
}

}  // namespace

bool is_key_name(std::string_view name) {
    return !name.empty() && name.find('\\') == name.npos && name.find('\0') == name.npos;
}

std::uint32_t as_dword(std::int64_t number) {
    if (!std::in_range<std::uint32_t>(number)) {
        throw std::out_of_range(std::to_string(number) + " is outside the range of a REG_DWORD");
    }
    return static_cast<std::uint32_t>(number);
}

KeyPath subkey(const KeyPath& parent, std::string_view name) {
    if (!is_key_name(name)) throw std::invalid_argument("not a valid name for a registry key");
    return {parent.hive, parent.path + '\\' + std::string(name)};
}

std::optional<std::uint32_t> RegistryKey::number(std::string_view name) const {
    return data_as<std::uint32_t>(get(name));
}

std::optional<std::string> RegistryKey::text(std::string_view name) const {
    return data_as<std::string>(get(name));
}

void RegistryKey::set(std::string_view name, std::int64_t data) {
    handle_->set_number(name, as_dword(data));
}

std::optional<RegistryKey> open_if_present(Registry& registry, const KeyPath& key, Access access) {
    try {
        return registry.open(key, access);
    } catch (const SystemError& error) {
        if (error.kind() != SystemError::Kind::missing) throw;
        return std::nullopt;
    }
}

bool remove_tree(Registry& registry, const KeyPath& key) {
    std::vector<std::string> children;
    if (const auto opened = open_if_present(registry, key, Access::read)) children = opened->subkeys();
    for (const std::string& child : children) {
        remove_tree(registry, subkey(key, child));
    }
    return registry.remove(key);
}

}  // namespace kestrova
