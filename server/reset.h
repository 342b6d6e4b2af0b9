#pragma once

// The full reset: every tuning back to the system's defaults, on one adapter.

#include "server/backend.h"

namespace kestrova::server {

struct ResetOutcome {
    /// True also when there was nothing to reset, and when single steps failed.
    bool ran_to_end = false;
    py::str message;
    /// One line for each step that failed, and one more when the settings could not be saved.
    py::list errors = py::list();
};

/// Does nothing unless the settings record an active profile. It works on the saved adapter if that is present, else
/// on the one with `requested_guid`, else on the first.
ResetOutcome run_full_reset(const Backend& backend, const py::object& requested_guid);

/// The reset as a result pair, which is true only when every step worked.
py::tuple _do_full_reset(const Backend& backend, const py::object& guid);

}  // namespace kestrova::server
