#pragma once

// What the settings store keeps for the length of the process: the program's turn to write the file, and the bytes of
// the last file that did not load. Its functions are in settings.h; only they touch it.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
        /// Another program still had it open for writing, half written, at the end of the load's patience: nothing
        /// that rests on this load replaces it.
        still_being_written,
    };

    /// Always an object; an empty one unless the file loaded.
    Json settings = Json::object();
    Found found = Found::missing;
    /// What the file held; nothing when it was missing or could not be read.
    std::optional<std::string> bytes;

    /// Whether the file's bytes were read, so that a save may rest on them.
    bool was_read() const { return found != Found::unreadable && found != Found::still_being_written; }
    /// Whether the settings are what the file holds, so that a save of them keeps every key the player stored.
    bool holds_the_file() const { return found == Found::loaded || found == Found::missing; }
};

/// Which of the program's writers may write the settings file: within the process a mutex decides, between its
/// processes the lock beside the file. One wait covers both.
class SettingsTurns {
public:
    /// A writer's turn. While it lives, no other thread or process of the program writes the file.
    class Turn {
    public:
        Turn(Turn&& other) noexcept
            : turns_(std::exchange(other.turns_, nullptr)), between_processes_(std::move(other.between_processes_)) {}
        Turn& operator=(Turn&&) = delete;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() {
            if (turns_ == nullptr) return;
            // The processes' lock goes first, while the process still holds its own.
            between_processes_.reset();
            turns_->holder_ = std::thread::id();
            turns_->writers_.unlock();
        }

    private:
        friend class SettingsTurns;
        Turn(SettingsTurns& turns, std::unique_ptr<FileLock> between_processes)
            : turns_(&turns), between_processes_(std::move(between_processes)) {}
        SettingsTurns* turns_;
        std::unique_ptr<FileLock> between_processes_;
    };

    /// Waits for the program's other writers, its other threads first and then its other processes, for
    /// `turn_patience` in all. Nothing then, or when the lock cannot be taken at all; what failed is in `failure`.
    /// A thread that holds a turn and asks for another gets none, at once.
    std::optional<Turn> take(System& system, const std::string& lock_file, std::string& failure);

    /// How long a writer waits for the others of the program.
    static constexpr std::chrono::milliseconds turn_patience{5000};

private:
    std::timed_mutex writers_;
    /// The thread that holds `writers_`, if any.
    std::atomic<std::thread::id> holder_;
};

/// The bytes of the last settings file that did not load, and did not change while it was read again: a later load
/// that finds them takes them at once.
class BrokenSettingsBytes {
public:
    std::optional<std::string> get() const {
        const std::scoped_lock lock(lock_);
        return bytes_;
    }
    void remember(std::optional<std::string> bytes) {
        const std::scoped_lock lock(lock_);
        bytes_ = std::move(bytes);
    }

private:
    mutable std::mutex lock_;
    std::optional<std::string> bytes_;
};

}  // namespace kestrova
