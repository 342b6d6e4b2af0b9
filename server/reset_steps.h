#pragma once

#include "server/backend.h"

namespace kestrova::server {

/// The operation list of the full reset, over the setters that `core` has now.
py::list reset_steps(const Backend& backend, const py::object& guid);

}  // namespace kestrova::server
