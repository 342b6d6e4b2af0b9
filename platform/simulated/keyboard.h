#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "platform/keyboard.h"

namespace kestrova::simulated {

/// A keyboard whose user is a test.
class Keyboard final : public kestrova::Keyboard {
public:
    void add_hotkey(const std::string& combination, std::function<void()> callback) override;
    void remove_all_hotkeys() override;
    std::optional<std::string> read_hotkey(std::stop_token stop) override;

    /// Another program holds this combination.
    void take(const std::string& combination);
    /// From now on the registrations cannot be removed.
    void refuse_removal();
    /// Runs the combination's callbacks on the calling thread.
    void press(const std::string& combination);
    /// What a waiting or coming `read_hotkey` gets; with nothing, it fails.
    void answer_capture(std::optional<std::string> combination);

    /// The registered combinations, in order.
    std::vector<std::string> hotkeys() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable_any answered_;
    std::vector<std::pair<std::string, std::function<void()>>> hotkeys_;
    std::set<std::string> taken_;
    bool removal_refused_ = false;
    std::deque<std::optional<std::string>> captures_;
};

}  // namespace kestrova::simulated
