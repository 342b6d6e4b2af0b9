#pragma once

#include "core/foundation/application.h"

namespace kestrova {

/// Asks, then removes the registration and the shortcuts, and leaves the installed files to a batch file that waits for
/// this process to end. The user's settings and every tuning stay. The outcome is shown in a pop-up.
void uninstall_application(Application& app);

}  // namespace kestrova
