/*
 * Plays the keyboard for a test: the program registers hot keys and waits for captures, while the
 * test presses combinations and queues the answers. One mutex guards all the state, and callbacks
 * run outside it.
 */
#include "platform/simulated/keyboard.h"

#include <stdexcept>

namespace kestrova::simulated {

void Keyboard::add_hotkey(const std::string& combination, std::function<void()> callback) {
    const std::scoped_lock lock(mutex_);
    // Only combinations given to take() are refused; one registered twice is kept twice, and
    // press() then runs both callbacks.
    if (taken_.contains(combination)) throw std::runtime_error("Hot key is already registered.");
    hotkeys_.emplace_back(combination, std::move(callback));
}

void Keyboard::remove_all_hotkeys() {
    const std::scoped_lock lock(mutex_);
    if (removal_refused_) throw std::runtime_error("The hot keys cannot be unregistered.");
    hotkeys_.clear();
}

std::optional<std::string> Keyboard::read_hotkey(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // An answer that is already queued is returned even after a stop request.
    if (!answered_.wait(lock, stop, [&] { return !captures_.empty(); })) return std::nullopt;
    std::optional<std::string> combination = std::move(captures_.front());
    // Popped before the throw, so a scripted failure is used up by one call.
    captures_.pop_front();
    if (!combination) throw std::runtime_error("The keyboard cannot be read.");
    return combination;
}

void Keyboard::take(const std::string& combination) {
    const std::scoped_lock lock(mutex_);
    taken_.insert(combination);
}

void Keyboard::refuse_removal() {
    const std::scoped_lock lock(mutex_);
    removal_refused_ = true;
}

void Keyboard::press(const std::string& combination) {
    std::unique_lock lock(mutex_);
    // The copy lets a callback add or remove hot keys, which would deadlock if the mutex were
    // still held.
    const auto registered = hotkeys_;
    lock.unlock();
    for (const auto& [keys, callback] : registered) {
        if (keys == combination) callback();
    }
}

void Keyboard::answer_capture(std::optional<std::string> combination) {
    const std::scoped_lock lock(mutex_);
    captures_.push_back(std::move(combination));
    answered_.notify_all();
}

std::vector<std::string> Keyboard::hotkeys() const {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> combinations;
    for (const auto& [keys, callback] : hotkeys_) {
        combinations.push_back(keys);
    }
    return combinations;
}

}  // namespace kestrova::simulated
