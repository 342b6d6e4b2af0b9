/*
 * Keeps a registry in memory that behaves like that of Windows in its blindness to case, its
 * access rights and its errors. Keys lie in one flat map, ordered by their folded full names, and
 * the tree exists only in those names. Registry::open and create check the denials and return a
 * handle that stores the key's id and looks the key up again under the lock at each use. Changes
 * made through handles, create and remove are recorded, while put and erase act unrecorded and
 * unchecked, for setting up a scene.
 */
#include "platform/simulated/registry.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/simulated/errors.h"
#include "platform/strings.h"

namespace kestrova::simulated {
namespace {

/// Windows is blind to case.
std::string folded(std::string_view name) {
    return lower(without_nul(name));
}

std::string key_id(const KeyPath& key) {
    return folded(full_name(key));
}

/// A hive's own name, "hklm\\", ends in the separator already.
bool lies_within(std::string_view id, std::string_view ancestor) {
    // The separator test keeps "hklm\softwarex" out of "hklm\software". Indexing is valid there,
    // because an id that starts with the ancestor and differs in size is longer.
    return id.starts_with(ancestor) &&
           (id.size() == ancestor.size() || ancestor.ends_with('\\') || id[ancestor.size()] == '\\');
}

bool lies_within_any(std::string_view id, const std::vector<std::string>& ancestors) {
    return std::ranges::any_of(ancestors, [&](const std::string& ancestor) { return lies_within(id, ancestor); });
}

}  // namespace

// A key with its values. The map of values is itself sensitive to case, so they must be reached
// through find(), which compares folded names one by one.
struct StoredKey {
    /// As it was spelled when the key was created; so are the names of its values.
    std::string name;
    Registry::Values values;

    auto find(std::string_view value_name) {
        return std::ranges::find(values, folded(value_name), [](const auto& entry) { return lower(entry.first); });
    }

    // Overwriting keeps the first spelling: setting "start" after "Start" changes the data under
    // "Start" and adds no second entry.
    void set(std::string_view value_name, RegistryValue data) {
        const auto found = find(value_name);
        (found == values.end() ? values[std::string(value_name)] : found->second) = std::move(data);
    }

    std::optional<RegistryValue> get(std::string_view value_name) {
        const auto found = find(value_name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
};

// Everything that the registry's lock guards. The denials are held as ids apart from the keys, so
// they can be set before a key exists and they outlast its removal.
struct Registry::State {
    std::map<std::string, StoredKey> keys;
    std::vector<std::string> unwritable;
    std::vector<std::string> unreadable;
    std::set<std::pair<std::string, std::string>> locked_values;
    std::vector<Registry::Change> changes;

    StoredKey* find(const KeyPath& key) {
        const auto found = keys.find(key_id(key));
        return found == keys.end() ? nullptr : &found->second;
    }

    /// Creates the key and its missing ancestors; `recorded` puts each new one below a hive into the changes.
    StoredKey& make(const KeyPath& key, bool recorded) {
        StoredKey* last = find(key);
        if (last) return *last;
        for (const std::string& component : split(full_name(key), "\\")) {
            // Builds on the ancestor's stored spelling: with "HKLM\SOFTWARE" present, making
            // "hklm\software\Foo" stores "HKLM\SOFTWARE\Foo".
            const std::string name = last ? last->name + '\\' + component : component;
            const auto [entry, created] = keys.try_emplace(folded(name), StoredKey{.name = name});
            // `last` is still null at the first component, which is the hive, so that one goes
            // unrecorded.
            if (created && recorded && last) changes.push_back({Registry::Change::Kind::create_key, name, {}, {}});
            last = &entry->second;
        }
        return *last;
    }

    void check(const std::string& id, Access access) const {
        // A denial covers the key and everything below it. Being unreadable blocks every access,
        // being unwritable all but pure reading.
        if (lies_within_any(id, unreadable) || (access != Access::read && lies_within_any(id, unwritable))) {
            throw access_denied();
        }
    }

    std::vector<std::string> children(const std::string& id) const {
        std::vector<std::string> names;
        const std::string prefix = id + '\\';
        // Ids with the same prefix are neighbours in the ordered map, so the loop can stop at the
        // first one without it.
        for (auto entry = keys.lower_bound(prefix); entry != keys.end() && entry->first.starts_with(prefix); ++entry) {
            // Cuts the spelled name by the length of the folded prefix, which relies on folding
            // keeping the length. A remainder that still has a separator is a deeper descendant
            // and is left out.
            std::string name = entry->second.name.substr(prefix.size());
            if (!contains(name, "\\")) names.push_back(std::move(name));
        }
        return names;
    }
};

// An open key. It refers to the registry's state, so the registry must outlive it. The denials of
// keys were checked on opening and are not checked again, whereas locked values are checked at
// each write.
class Registry::OpenKey final : public RegistryKey::Handle {
public:
    OpenKey(Synchronized<State>& state, std::string id, Access access)
        : state_(state), id_(std::move(id)), access_(access) {}

    std::optional<RegistryValue> get(std::string_view name) const override {
        return for_reading(*state_.lock()).get(name);
    }

    void set_number(std::string_view name, std::uint32_t data) override { set(name, data); }
    void set_text(std::string_view name, std::string_view data) override { set(name, std::string(without_nul(data))); }

    bool remove(std::string_view name) override {
        const auto state = state_.lock();
        StoredKey& key = for_writing(*state, name);
        const auto found = key.find(name);
        // Removing an absent value is no error and leaves no record.
        if (found == key.values.end()) return false;
        key.values.erase(found);
        state->changes.push_back({Change::Kind::remove_value, key.name, std::string(name), {}});
        return true;
    }

    std::vector<std::string> subkeys() const override {
        const auto state = state_.lock();
        for_reading(*state);
        return state->children(id_);
    }

private:
    void set(std::string_view name, RegistryValue data) {
        const auto state = state_.lock();
        StoredKey& key = for_writing(*state, name);
        key.set(name, data);
        // Recorded even when the data is the same as before. The key appears in its stored
        // spelling, the value's name as the caller wrote it.
        state->changes.push_back({Change::Kind::set_value, key.name, std::string(name), std::move(data)});
    }

    StoredKey& stored(State& state) const {
        // Looking the key up by id, instead of keeping a pointer, turns the use of a key removed
        // meanwhile into an error. If the key is made again, the handle works again.
        const auto found = state.keys.find(id_);
        if (found == state.keys.end()) {
            throw SystemError(SystemError::Kind::other, 1018,
                              "Illegal operation attempted on a registry key that has been marked for deletion.");
        }
        return found->second;
    }

    StoredKey& for_reading(State& state) const {
        // This also applies to the handles that Registry::create returns, since they are opened
        // for writing only.
        if (access_ == Access::write) throw access_denied();
        return stored(state);
    }

    StoredKey& for_writing(State& state, std::string_view name) const {
        // A locked value can be neither set nor removed, even when it does not exist yet.
        if (access_ == Access::read || state.locked_values.contains({id_, folded(name)})) throw access_denied();
        return stored(state);
    }

    Synchronized<State>& state_;
    std::string id_;
    Access access_;
};

std::string full_name(const KeyPath& key) {
    return (key.hive == Hive::local_machine ? "HKLM\\" : "HKCU\\") + key.path;
}

KeyPath parse_key(std::string_view name) {
    for (const Hive hive : {Hive::local_machine, Hive::current_user}) {
        const std::string root = key_id({hive, ""});
        // The prefix may be in any case, but the path keeps its spelling: "hkcu\Foo" gives the
        // current user's hive and "Foo".
        if (lower(name).starts_with(root)) return {hive, std::string(name.substr(root.size()))};
    }
    throw std::invalid_argument("a key's name begins with HKLM\\ or HKCU\\");
}

Registry::Registry() : state_(std::make_unique<Synchronized<State>>()) {}

// Defined here because destroying the unique_ptr needs the complete State.
Registry::~Registry() = default;

RegistryKey Registry::open(const KeyPath& key, Access access) {
    const auto state = state_->lock();
    // A missing key is reported as not found even where a denial would cover it.
    if (!state->find(key)) throw not_found();
    state->check(key_id(key), access);
    return RegistryKey(std::make_unique<OpenKey>(*state_, key_id(key), access));
}

RegistryKey Registry::create(const KeyPath& key) {
    const auto state = state_->lock();
    // Checked before anything is made, so a refused call leaves no ancestors behind. Creating a
    // key that exists opens it and records nothing.
    state->check(key_id(key), Access::write);
    state->make(key, true);
    return RegistryKey(std::make_unique<OpenKey>(*state_, key_id(key), Access::write));
}

bool Registry::remove(const KeyPath& key) {
    const auto state = state_->lock();
    if (!state->find(key)) return false;
    const std::string id = key_id(key);
    state->check(id, Access::write);
    // A key with subkeys is refused, so a tree has to be removed from its leaves up.
    if (!state->children(id).empty()) throw access_denied();
    const auto found = state->keys.find(id);
    // Recorded before the erasure, which destroys the stored name.
    state->changes.push_back({Change::Kind::remove_key, found->second.name, {}, {}});
    state->keys.erase(found);
    return true;
}

void Registry::put(const KeyPath& key, const Values& values) {
    const auto state = state_->lock();
    StoredKey& stored = state->make(key, false);
    // Merges into a key that exists: values not listed here stay as they are.
    for (const auto& [name, data] : values) {
        stored.set(name, data);
    }
}

void Registry::erase(const KeyPath& key) {
    // Takes the whole tree below the key as well. Handles still open on it fail at their next use.
    std::erase_if(state_->lock()->keys, [id = key_id(key)](const auto& entry) { return lies_within(entry.first, id); });
}

void Registry::deny(const KeyPath& key) {
    state_->lock()->unwritable.push_back(key_id(key));
}

void Registry::deny_reading(const KeyPath& key) {
    state_->lock()->unreadable.push_back(key_id(key));
}

void Registry::deny_value(const KeyPath& key, std::string_view name) {
    state_->lock()->locked_values.emplace(key_id(key), folded(name));
}

bool Registry::has(const KeyPath& key) const {
    return state_->lock()->find(key) != nullptr;
}

Registry::Values Registry::values(const KeyPath& key) const {
    const auto state = state_->lock();
    const StoredKey* stored = state->find(key);
    return stored ? stored->values : Values();
}

std::optional<RegistryValue> Registry::value(const KeyPath& key, std::string_view name) const {
    // Searches a copy, so a missing key simply has no values and yields nothing.
    return StoredKey{.values = values(key)}.get(name);
}

Registry::Snapshot Registry::snapshot() const {
    const auto state = state_->lock();
    Snapshot snapshot;
    for (const auto& [id, key] : state->keys) {
        // An id without a separator is a hive, which is left out of the snapshot.
        const bool is_hive = !contains(id, "\\");
        if (!is_hive) snapshot.emplace(key.name, key.values);
    }
    return snapshot;
}

std::vector<Registry::Change> Registry::changes() const {
    return state_->lock()->changes;
}

std::vector<std::string> Registry::journal() const {
    std::vector<std::string> names;
    for (const Change& change : changes()) {
        // Created and removed keys are left out, so the journal holds only the names of values, in
        // the order of their changes.
        if (change.kind == Change::Kind::set_value || change.kind == Change::Kind::remove_value) {
            names.push_back(change.name);
        }
    }
    return names;
}

void Registry::clear() {
    // Replaces the content but not the guarded object, so references in open handles stay valid;
    // their keys are gone until they are made again. Denials and locked values go too.
    state_->set({});
}

}  // namespace kestrova::simulated
