#pragma once

#include "core/desktop/window_state.h"

namespace kestrova::desktop {

/// Handles the window's events until the player closes it or a handler asks for a rebuild.
void run_event_loop(WindowState& state);

}  // namespace kestrova::desktop
