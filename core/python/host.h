#pragma once

#include "core/foundation/application.h"
#include "core/python/hotkey_dictionary.h"
#include "core/python/pc.h"
#include "core/python/table.h"
#include "platform/python/console.h"
#include "platform/python/environment.h"
#include "platform/python/keyboard.h"
#include "platform/python/toolkit.h"

namespace kestrova::python {

/// The engine and its platform, for one loaded module. It is never destroyed, since daemon threads may still be at work
/// in it when the interpreter ends.
struct Host {
    /// The module's optional packages must be bound already.
    explicit Host(py::handle core);

    /// Runs a part of the desktop program without the interpreter lock, on the bindings that Python holds now.
    void run_desktop(const std::function<void()>& part);

    const py::object module;
    Environment environment;
    Console console;
    const TunedPc pc;
    Toolkit sg;
    /// The one of `sg`, or the PC's own while that is None.
    const std::unique_ptr<ui::Toolkit> toolkit;
    Keyboard keyboard;
    HotkeyDictionary hotkeys;
    Application app;
    Table table;
};

void bind_globals(Host& host);
void bind_listener_lock(Host& host);
void bind_foundation(Table& table);
void bind_tuning(Table& table);
void bind_plans(Table& table);
void bind_desktop(Host& host);
void bind_installer(Table& table);

}  // namespace kestrova::python
