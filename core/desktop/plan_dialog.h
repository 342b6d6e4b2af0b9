#pragma once

#include "core/desktop/window_state.h"

namespace kestrova::desktop {

/// Asks for the network's quality and a goal, previews the plan made from them, and applies it to the selected adapter.
void run_plan_dialog(WindowState& state);

}  // namespace kestrova::desktop
