#pragma once

#include "core/foundation/application.h"

namespace kestrova {

/// Leads the user through the installer's windows. The installed copy is started on `app.launch_thread`, about a second
/// after this returns.
void main_installer(Application& app);

}  // namespace kestrova
