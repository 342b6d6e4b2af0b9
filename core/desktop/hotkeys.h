#pragma once

// Global hotkeys, which apply a fixed profile while the game runs.

#include <string>
#include <vector>

#include "core/foundation/application.h"
#include "core/foundation/operations.h"

namespace kestrova {

/// Posted to the window after a swap whose refresh succeeded.
inline constexpr const char* hotkey_applied_event = "-HOTKEY_APPLIED-";

/// Replaces all registrations by those of `HOTKEY_CONFIG`. Their swaps report to `window`, which may be empty.
void update_hotkey_listener(Application& app, const ui::EventPoster& window = {});

/// Applies the action's profile to the hot-swap target and tells `window`, which may be empty. Any thread may call it.
void execute_hot_swap(Application& app, const std::string& action_id, const ui::EventPoster& window);

/// Runs the steps as `_apply_settings` does, with the failure lines of a hot swap.
std::vector<std::string> _apply_profile_hotswap(Machine& machine, const Operations& operations);

/// Waits for the swaps that are running and lets no other begin, so that the end of the process leaves no profile half
/// applied. Every host calls it as its process ends (Python at exit, with the interpreter lock released).
void end_hot_swaps(Application& app);

}  // namespace kestrova
