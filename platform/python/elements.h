#pragma once

#include "platform/elements.h"
#include "platform/python/values.h"

namespace kestrova::python {

/// The rows as lists of the elements of `sg`, the FreeSimpleGUI module. Needs the interpreter lock.
py::list make_layout(py::handle sg, const ui::Layout& layout);

}  // namespace kestrova::python
