#include "core/python/pc.h"
#include "platform/windows/commands.h"
#include "platform/windows/registry.h"
#include "platform/windows/system.h"
#include "platform/windows/toolkit/toolkit.h"

namespace kestrova::python {

TunedPc attach_pc(py::handle, kestrova::Environment& environment, kestrova::Console& console) {
    auto* machine =
        new Machine{*new windows::Registry, *new windows::Commands, *new windows::System, environment, console};
    return {*machine, *windows::make_toolkit().release(), [] {}};
}

}  // namespace kestrova::python
