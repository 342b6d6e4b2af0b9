#include "core/foundation/settings_store.h"

#include "platform/error.h"

namespace kestrova {

std::optional<SettingsStore::Turn> SettingsStore::take_turn(System& system, const std::filesystem::path& lock_file,
                                                            std::string& failure) {
    if (!writers_.try_lock_for(turn_patience)) {
        failure = "another writer of this program kept the settings file for too long";
        return std::nullopt;
    }
    ++depth_;
    Turn turn(*this);
    if (depth_ == 1) {
        try {
            shared_lock_ = system.lock_file(lock_file, turn_patience);
        } catch (const std::exception& error) {
            const auto* system_error = dynamic_cast<const SystemError*>(&error);
            failure = system_error != nullptr && system_error->code() == lock_violation_code
                          ? "another process of this program kept the settings file for too long"
                          : std::string("the lock beside the settings file could not be taken: ") + error.what();
            return std::nullopt;
        }
    }
    return turn;
}

}  // namespace kestrova
