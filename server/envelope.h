#pragma once

// The one shape of every answer that the backend produces itself.

#include "server/backend.h"

namespace kestrova::server {

inline constexpr int bad_request = 400;
inline constexpr int forbidden = 403;
inline constexpr int internal_error = 500;

/// Adds `_ok`, `_err` and `_t` to the module.
void define_envelope(Backend& backend);

py::object ok(const Backend& backend, const py::object& data = py::none());
py::object err(const Backend& backend, const py::str& message, int status = bad_request);

/// Gives the work's answer. After an error it prints the stack trace and answers the fixed text.
template <class Work>
py::object answer_or_log(const Backend& backend, const char* failure, Work&& work) {
    return try_or(work, [&](const py::error_already_set& error) {
        print_stack_trace(error);
        return err(backend, failure, internal_error);
    });
}

/// Gives the work's answer, or answers the text of its error.
template <class Work>
py::object answer_or_explain(const Backend& backend, Work&& work) {
    return try_or(work, [&](const auto& error) { return err(backend, error_text(error), internal_error); });
}

}  // namespace kestrova::server
