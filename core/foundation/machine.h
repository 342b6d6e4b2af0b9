#pragma once

#include <cstdint>
#include <optional>

#include "platform/commands.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/registry.h"
#include "platform/synchronized.h"
#include "platform/system.h"

namespace kestrova {

/// Whether this process holds the raised timer resolution, and the priorities that it had before.
struct TimerState {
    bool TIMER_RESOLUTION_ENABLED = false;
    std::optional<std::uint32_t> PREV_PROC_CLASS;
    std::optional<int> PREV_THREAD_PRIO;
};

/// The PC that is tuned, as this process sees it. Any thread may use it.
struct Machine {
    Registry& registry;
    Commands& commands;
    System& system;
    Environment& environment;
    Console& console;
    Synchronized<TimerState> timer{};
};

}  // namespace kestrova
