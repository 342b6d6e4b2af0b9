#pragma once

#include "server/objects.h"

namespace kestrova::server {

/// Takes the GUI toolkit's name for the rest of the process, with a module whose pop-ups do nothing and whose
/// question is answered with "Yes". Gives that module.
py::module_ register_gui_substitute();

}  // namespace kestrova::server
