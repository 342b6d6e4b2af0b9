#pragma once

#include <chrono>
#include <thread>

namespace kestrova {

/// How long a test waits for what must come, with time enough for a loaded machine.
constexpr std::chrono::seconds longest_wait{30};

/// Whether the condition comes true within the longest wait.
template <class Condition>
[[nodiscard]] bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + longest_wait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace kestrova
