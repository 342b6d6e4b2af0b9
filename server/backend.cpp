#include "server/backend.h"

namespace kestrova::server {

Backend::Backend(py::module_ module)
    : module_(std::move(module)),
      current_request_(py::module_::import("flask").attr("request").attr("_get_current_object")),
      jsonify_(py::module_::import("flask").attr("jsonify")),
      tuning_lock_(py::module_::import("threading").attr("RLock")()) {}

py::object Backend::body() const {
    const py::object value = request().attr("get_json")("force"_a = true);
    return is_true(value) ? value : py::dict();
}

Backend::TuningLock::TuningLock(const Backend& backend) : lock_(backend.tuning_lock_) {
    lock_.attr("acquire")();
}

Backend::TuningLock::~TuningLock() {
    if (!py::reinterpret_steal<py::object>(PyObject_CallMethod(lock_.ptr(), "release", nullptr))) {
        PyErr_WriteUnraisable(lock_.ptr());
    }
}

std::optional<py::object> load_readable_settings(const Backend& backend) {
    // What an earlier load on this thread found is forgotten first.
    backend.core("_last_settings_load")();
    py::object settings = backend.core("_load_user_settings")();
    if (py::str("unreadable").equal(backend.core("_last_settings_load")())) return std::nullopt;
    return settings;
}

}  // namespace kestrova::server
