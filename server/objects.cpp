#include "server/objects.h"

namespace kestrova::server {

bool is_true(const py::object& value) {
    return py::bool_(value);
}

py::tuple unpack(const py::object& sequence, std::size_t count) {
    py::tuple items(sequence);
    if (items.size() != count) {
        PyErr_Format(PyExc_ValueError, "expected %zu values, got %zu", count, items.size());
        throw py::error_already_set();
    }
    return items;
}

py::str error_text(const py::error_already_set& error) {
    return py::str(error.value());
}

void print_stack_trace(const py::error_already_set& error) {
    const py::object trace = error.trace() ? error.trace() : py::none();
    py::module_::import("traceback").attr("print_exception")(error.type(), error.value(), trace);
}

}  // namespace kestrova::server
