#pragma once

#include <functional>

#include "core/foundation/machine.h"
#include "platform/python/values.h"
#include "platform/toolkit.h"

namespace kestrova::python {

struct TunedPc {
    Machine& machine;
    /// Serves while `sg` is None.
    ui::Toolkit& own_toolkit;
    /// Runs at each call of one of the engine's functions in the module, before the engine's work.
    std::function<void()> before_use;
};

/// The real PC on Windows. Anywhere else a simulated one, which the module then offers as `_simulated_pc`. What it
/// refers to is never destroyed.
TunedPc attach_pc(py::handle module, kestrova::Environment& environment, kestrova::Console& console);

}  // namespace kestrova::python
