#pragma once

#include "server/backend.h"

namespace kestrova::server {

/// The key of `ifaces` that belongs to the first adapter for which `ipconfig` shows a default gateway. Empty when
/// there is none, and after any error.
py::object _detect_active_interface(const Backend& backend, const py::object& ifaces);

}  // namespace kestrova::server
