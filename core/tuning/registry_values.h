#pragma once

// What the registry setters share. Values are changed in their order, the first error is thrown, and nothing is undone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace kestrova {

/// A REG_DWORD and its name.
struct NumberValue {
    std::string_view name;
    std::int64_t data = 0;
};

using NumberValues = std::vector<NumberValue>;

void write_values(RegistryKey key, const NumberValues& values);

/// Writes the values, or deletes them so that Windows goes back to its defaults. A missing one is passed over.
void write_or_delete_values(RegistryKey key, bool write, const NumberValues& values);

/// As `write_or_delete_values`, for a key that only exists once a policy is set: writing creates it, and without it
/// there is nothing to delete.
void write_or_delete_policy(Registry& registry, const KeyPath& key, bool write, const NumberValues& values);

/// A failure prefix that tells the player to run the program as administrator, below the line that says what failed.
std::string with_admin_hint(std::string_view failure);

}  // namespace kestrova
