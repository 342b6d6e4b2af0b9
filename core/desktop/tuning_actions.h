#pragma once

// The main window's buttons that tune the PC. Each needs a selected adapter.

#include "core/desktop/controls.h"
#include "core/desktop/window_state.h"

namespace kestrova::desktop {

void _handle_static_profile(WindowState& state, const ProfileControl& control);

void apply_sliders(WindowState& state);

/// Makes the PC what the switches of the five tabs say.
void apply_all(WindowState& state);

/// Brings the tuned settings back to their defaults, whatever the switches say.
void reset_all(WindowState& state);

}  // namespace kestrova::desktop
