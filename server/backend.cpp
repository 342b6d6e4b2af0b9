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

StoredSettings load_stored_settings(const Backend& backend) {
    const py::tuple loaded = backend.core("_load_settings_with_outcome")();
    if (loaded[1].is_none()) return {loaded[0], std::nullopt};
    return {loaded[0], loaded[1].cast<std::string>()};
}

std::optional<py::object> load_readable_settings(const Backend& backend) {
    StoredSettings stored = load_stored_settings(backend);
    if (stored.found == "unreadable") return std::nullopt;
    return std::move(stored.settings);
}

}  // namespace kestrova::server
