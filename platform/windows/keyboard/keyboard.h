#pragma once

#include <memory>

#include "platform/keyboard.h"

namespace kestrova::windows {

/// The keyboard on the system's hotkeys. Callbacks run one at a time, and destroying the keyboard waits for the one
/// that is running. Its threads start with the first hotkey.
std::unique_ptr<Keyboard> make_keyboard();

}  // namespace kestrova::windows
