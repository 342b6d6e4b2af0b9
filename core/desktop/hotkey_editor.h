#pragma once

#include "core/foundation/application.h"

namespace kestrova {

/// Lets the player edit `HOTKEY_CONFIG`. However the editor is left, the bindings are stored and registered anew for
/// `main_window`, which may be empty.
void open_hotkey_window(Application& app, const ui::Color& input_bg_color, const ui::Color& frame_bg_color,
                        const ui::EventPoster& main_window);

}  // namespace kestrova
