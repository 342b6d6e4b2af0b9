#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrova {

enum class Hive { local_machine, current_user };

enum class Access { read, write, read_write };

/// A key in the 64-bit view of the registry. Case does not count.
struct KeyPath {
    Hive hive;
    std::string path;
};

/// The subkey `name` of `parent`. Throws std::invalid_argument for a name that would lead to some other key: one that
/// is empty, or holds a backslash or a NUL.
KeyPath subkey(const KeyPath& parent, std::string_view name);

/// Whether `subkey` accepts the name.
bool is_key_name(std::string_view name);

/// The number as a REG_DWORD holds it. Throws std::out_of_range for a number that is none.
std::uint32_t as_dword(std::int64_t number);

/// Data that is neither a REG_DWORD nor a single text.
struct OtherData {
    /// The number of a REG_QWORD.
    std::optional<std::uint64_t> qword;
    bool operator==(const OtherData&) const = default;
};

/// A REG_DWORD, or a REG_SZ (a REG_EXPAND_SZ reads as its unexpanded text).
using RegistryValue = std::variant<std::uint32_t, std::string, OtherData>;

/// An open key, closed with its owner. Every operation throws SystemError when the system refuses it.
class RegistryKey {
public:
    class Handle {
    public:
        virtual ~Handle() = default;
        virtual std::optional<RegistryValue> get(std::string_view name) const = 0;
        virtual void set_number(std::string_view name, std::uint32_t data) = 0;
        virtual void set_text(std::string_view name, std::string_view data) = 0;
        virtual bool remove(std::string_view name) = 0;
        virtual std::vector<std::string> subkeys() const = 0;
    };

    explicit RegistryKey(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

    /// Nothing when the value is missing. The empty name is the key's default value.
    std::optional<RegistryValue> get(std::string_view name) const { return handle_->get(name); }

    /// Nothing when the value is missing or of another type.
    std::optional<std::uint32_t> number(std::string_view name) const;
    std::optional<std::string> text(std::string_view name) const;

    /// As `number`, but a REG_QWORD counts too.
    std::optional<std::uint64_t> integer(std::string_view name) const {
        const auto value = get(name);
        if (const auto* other = value ? std::get_if<OtherData>(&*value) : nullptr) return other->qword;
        return number(name);
    }

    /// Writes a REG_DWORD. Throws std::out_of_range for a number that is none.
    void set(std::string_view name, std::int64_t data);

    /// Writes a REG_SZ.
    void set(std::string_view name, std::string_view data) { handle_->set_text(name, data); }

    /// False when the value was not there.
    bool remove(std::string_view name) { return handle_->remove(name); }

    /// The names of the subkeys, in the registry's own order.
    std::vector<std::string> subkeys() const { return handle_->subkeys(); }

private:
    std::unique_ptr<Handle> handle_;
};

/// Every operation throws SystemError when the system refuses it.
class Registry {
public:
    virtual ~Registry() = default;

    /// A key that does not exist is an error of the kind `missing`.
    virtual RegistryKey open(const KeyPath& key, Access access) = 0;

    /// Opens the key for writing, after creating whatever is missing of its path.
    virtual RegistryKey create(const KeyPath& key) = 0;

    /// Removes a key with its values; one that has subkeys is refused. False when the key was not there.
    virtual bool remove(const KeyPath& key) = 0;
};

/// As `Registry::open`, but a key that does not exist gives nothing.
std::optional<RegistryKey> open_if_present(Registry& registry, const KeyPath& key, Access access);

/// Removes a key with everything below it. False when the key was not there.
bool remove_tree(Registry& registry, const KeyPath& key);

}  // namespace kestrova
