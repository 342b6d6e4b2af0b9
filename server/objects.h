#pragma once

// Python's own rules for truth, unpacking and errors. What a request sends stays a Python object all the way to `core`.

#include <pybind11/pybind11.h>

namespace kestrova::server {

namespace py = pybind11;

bool is_true(const py::object& value);

/// The items of a sequence. Raises unless there are exactly `count`.
py::tuple unpack(const py::object& sequence, std::size_t count);

/// Gives the body's result, or the handler's after an ordinary error. Interrupts and exit requests pass through.
template <class Body, class Handler>
auto try_or(Body&& body, Handler&& handler) -> decltype(body()) {
    try {
        return body();
    } catch (const py::error_already_set& error) {
        if (!error.matches(PyExc_Exception)) throw;
        return handler(error);
    }
}

template <class Body>
void ignoring_errors(Body&& body) {
    try_or([&] { body(); }, [](const py::error_already_set&) {});
}

py::str error_text(const py::error_already_set& error);

/// Writes to standard error.
void print_stack_trace(const py::error_already_set& error);

}  // namespace kestrova::server
