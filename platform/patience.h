#pragma once

// Trying again while another process holds a file: a scanner, an editor, or the other front end renaming it.

#include <chrono>
#include <exception>

#include "platform/system.h"

namespace kestrova {

/// How long a file that another process has open is tried again before the call fails, and the pause between tries.
inline constexpr std::chrono::milliseconds held_file_patience{1000};
inline constexpr std::chrono::milliseconds held_file_pause{20};
/// How long a settings file that is refused is read again before a load gives up: another process's rename is over by
/// then. A file whose text does not load is read again only while it changes. A missing file is not read again.
inline constexpr std::chrono::milliseconds settings_read_patience{500};

/// What `attempt` gives, tried again after each `held_file_pause` while it throws an error that `again` accepts and
/// `patience` lasts. Then the last error passes through.
template <class Attempt, class Again>
auto try_for(System& system, std::chrono::milliseconds patience, const Attempt& attempt, const Again& again) {
    const auto deadline = system.now() + patience;
    while (true) {
        try {
            return attempt();
        } catch (const std::exception& error) {
            if (!again(error) || system.now() >= deadline) throw;
        }
        system.pause_for_file(held_file_pause);
    }
}

/// As above, for every error.
template <class Attempt>
auto try_for(System& system, std::chrono::milliseconds patience, const Attempt& attempt) {
    return try_for(system, patience, attempt, [](const std::exception&) { return true; });
}

}  // namespace kestrova
