#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace kestrova {

/// System-wide key combinations, written as "ctrl+alt+1" or "f9".
class Keyboard {
public:
    virtual ~Keyboard() = default;

    /// The callback runs on a thread of the keyboard's own. Throws for a combination that is unknown, or taken by
    /// another program. One that is added again runs its callbacks in order.
    virtual void add_hotkey(const std::string& combination, std::function<void()> callback) = 0;

    /// Does not wait for a callback that is running.
    virtual void remove_all_hotkeys() = 0;

    /// Waits for the next combination that is pressed; gives nothing as soon as a stop is requested.
    virtual std::optional<std::string> read_hotkey(std::stop_token stop) = 0;
};

}  // namespace kestrova
