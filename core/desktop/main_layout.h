#pragma once

#include "core/desktop/element_values.h"
#include "core/tuning/adapter/identity.h"

namespace kestrova::desktop {

/// The look of the main window, which its dialogs and pop-ups share.
ui::Options desktop_look(const ui::Color& background);

ui::WindowDefinition main_window_definition(const Application& app, const InitialValues& initial,
                                            const NetworkInterfaces& interfaces,
                                            const std::string& selected_interface_name);

}  // namespace kestrova::desktop
