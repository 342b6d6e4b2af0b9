#pragma once

#include "core/foundation/application.h"

namespace kestrova {

/// The desktop program. Returns when its window is closed, or when the installer has run in its place. Without
/// administrator rights it asks for an elevated copy and throws ExitRequest. The hotkeys stay registered afterwards, so
/// a host calls `end_hot_swaps` before its process ends.
void main(Application& app);  // NOLINT(bugprone-exception-escape): not the process's entry point

}  // namespace kestrova
