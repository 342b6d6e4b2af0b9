#pragma once

#include "core/foundation/settings.h"
#include "platform/python/values.h"

namespace kestrova::python {

template <>
py::object to_python(const Json& value);

/// Takes what Python's `json` module writes. Throws std::invalid_argument for anything else, and for what could not be
/// read back as it is: a number that is not finite, an integer beyond 64 bits, or nesting beyond `max_settings_depth`.
Json to_json(py::handle value);

}  // namespace kestrova::python
