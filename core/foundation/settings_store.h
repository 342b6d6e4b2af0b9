#pragma once

// What the settings store keeps for the length of the process. Its functions are in settings.h; only they touch it.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/foundation/indexed_object.h"
#include "platform/system.h"

namespace kestrova {

/// Keeps the members of an object in their order.
using Json = nlohmann::basic_json<IndexedObject>;

/// What one load read: the settings, and the bytes that they came from. A save that rests on the load hands it back,
/// and replaces the file only while the file still holds those bytes.
struct SettingsLoad {
    enum class Found {
        loaded,
        missing,
        /// There and read, but no JSON object: it counts as empty, and a save keeps a copy of it before replacing it.
        unloadable,
        /// There, but refused, not a file or not readable: nothing that rests on this load replaces it.
        unreadable,
    };

    /// Always an object; an empty one unless the file loaded.
    Json settings = Json::object();
    Found found = Found::missing;
    /// What the file held; nothing when it was missing or could not be read.
    std::optional<std::string> bytes;

    /// Whether the settings are what the file holds, so that a save of them keeps every key the player stored.
    bool holds_the_file() const { return found == Found::loaded || found == Found::missing; }
};

class SettingsStore {
public:
    /// The program's turn to write the file. While one lives, no other thread or process of the program writes it: a
    /// thread that holds it may take it again, and only the first takes the lock that the processes share.
    class Turn {
    public:
        Turn(Turn&& other) noexcept : store_(std::exchange(other.store_, nullptr)) {}
        Turn& operator=(Turn&&) = delete;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() {
            if (store_ == nullptr) return;
            if (--store_->depth_ == 0) store_->shared_lock_.reset();
            store_->writers_.unlock();
        }

    private:
        friend class SettingsStore;
        explicit Turn(SettingsStore& store) : store_(&store) {}
        SettingsStore* store_;
    };

    /// Waits for the program's other writers, its other processes through `lock_file`, for `turn_patience`. Nothing
    /// then, or when the lock cannot be taken at all; what failed is in `failure`.
    std::optional<Turn> take_turn(System& system, const std::filesystem::path& lock_file, std::string& failure);

    /// The bytes of the last settings file that did not load, and did not change while it was read again: a later load
    /// that finds them takes them at once.
    std::optional<std::string> broken_bytes() const {
        const std::scoped_lock lock(cache_lock_);
        return broken_bytes_;
    }
    void remember_broken(std::optional<std::string> bytes) {
        const std::scoped_lock lock(cache_lock_);
        broken_bytes_ = std::move(bytes);
    }

private:
    std::recursive_timed_mutex writers_;
    /// Under `writers_`.
    int depth_ = 0;
    std::unique_ptr<FileLock> shared_lock_;

    mutable std::mutex cache_lock_;
    std::optional<std::string> broken_bytes_;

public:
    /// How long a writer waits for the others of the program.
    static constexpr std::chrono::milliseconds turn_patience{5000};
};

}  // namespace kestrova
