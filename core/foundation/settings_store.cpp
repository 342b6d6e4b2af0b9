#include "core/foundation/settings_store.h"

#include <algorithm>

#include "platform/error.h"

namespace kestrova {

std::optional<SettingsTurns::Turn> SettingsTurns::take(System& system, const std::string& lock_file,
                                                       std::string& failure) {
    if (holder_.load() == std::this_thread::get_id()) {
        failure = "the settings file was to be saved again within a save of it";
        return std::nullopt;
    }
    // The wait for another thread is a real one, on any PC.
    const auto start = std::chrono::steady_clock::now();
    if (!writers_.try_lock_for(turn_patience)) {
        failure = "another writer of this program kept the settings file for too long";
        return std::nullopt;
    }
    holder_ = std::this_thread::get_id();
    Turn in_process(*this, nullptr);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    try {
        in_process.between_processes_ =
            system.lock_file(lock_file, std::max(turn_patience - spent, std::chrono::milliseconds{0}));
        return in_process;
    } catch (const std::exception& error) {
        const auto* system_error = dynamic_cast<const SystemError*>(&error);
        failure = system_error != nullptr && system_error->code() == lock_violation_code
                      ? "another process of this program kept the settings file for too long"
                      : std::string("the lock beside the settings file could not be taken: ") + error.what();
        return std::nullopt;
    }
}

}  // namespace kestrova
