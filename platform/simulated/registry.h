#pragma once

#include <map>
#include <memory>

#include "platform/registry.h"
#include "platform/synchronized.h"

namespace kestrova::simulated {

/// The path behind "HKLM\" or "HKCU\".
std::string full_name(const KeyPath& key);

/// The reverse of `full_name`. Throws std::invalid_argument for any other beginning.
KeyPath parse_key(std::string_view name);

/// Keys in memory. The members beyond the interface are for tests: they pass every refusal and leave no journal entry.
class Registry final : public kestrova::Registry {
public:
    using Values = std::map<std::string, RegistryValue>;
    /// By the full name of each key.
    using Snapshot = std::map<std::string, Values>;

    Registry();
    ~Registry() override;

    RegistryKey open(const KeyPath& key, Access access) override;
    RegistryKey create(const KeyPath& key) override;
    bool remove(const KeyPath& key) override;

    /// Creates the key when it is missing, and adds the values.
    void put(const KeyPath& key, const Values& values = {});
    /// Removes the key with everything below it.
    void erase(const KeyPath& key);

    /// Refuses writing at and below the key.
    void deny(const KeyPath& key);
    /// Refuses to open the key, and any below it, at all.
    void deny_reading(const KeyPath& key);
    /// Refuses to set or remove one value.
    void deny_value(const KeyPath& key, std::string_view name);

    bool has(const KeyPath& key) const;
    /// Empty for a missing key.
    Values values(const KeyPath& key) const;
    std::optional<RegistryValue> value(const KeyPath& key, std::string_view name) const;
    Snapshot snapshot() const;

    /// What the program changed: a value set or removed, or a key created or removed.
    struct Change {
        enum class Kind { set_value, remove_value, create_key, remove_key };
        Kind kind;
        /// The key's full name, as it was spelled when it was created.
        std::string key;
        /// The value's name, for a value.
        std::string name;
        /// The data written, for a value set.
        RegistryValue data;
    };

    /// Every change, in order. The members for tests leave none.
    std::vector<Change> changes() const;
    /// The name of every value that was set or removed, in order.
    std::vector<std::string> journal() const;

    /// Leaves the two hives empty, without refusals or journal.
    void clear();

private:
    struct State;
    class OpenKey;
    std::unique_ptr<Synchronized<State>> state_;
};

}  // namespace kestrova::simulated
