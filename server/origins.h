#pragma once

#include "server/backend.h"

namespace kestrova::server {

/// Opens `app` to pages from a file, from 127.0.0.1 and from localhost, and refuses every other origin before a
/// handler runs. `cors` is the class of flask-cors.
void restrict_origins(const Backend& backend, const py::object& app, const py::object& cors);

}  // namespace kestrova::server
