#pragma once

#include "core/foundation/application.h"
#include "platform/python/interpreter.h"

namespace kestrova::python {

/// `HOTKEY_CONFIG` as a plain dictionary that Python and the engine both change in place. A dictionary cannot tell of
/// its changes, so the two are brought together whenever control passes between the desktop program and Python.
/// Every member needs the interpreter lock.
class HotkeyDictionary {
public:
    py::dict get(Application& app);
    void replace(Application& app, const py::dict& bindings);

    /// Carries a change of either side to the other. Python's wins when both have changed.
    void reconcile(Application& app);

private:
    py::dict bindings_;
    /// What both sides held when they last agreed.
    HotkeyConfig agreed_;
};

}  // namespace kestrova::python
