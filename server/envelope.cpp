#include "server/envelope.h"

namespace kestrova::server {
namespace {

py::object success_envelope(const Backend& backend, const py::object& data, const py::object& message) {
    return backend.json_answer(py::dict("success"_a = true, "message"_a = message, "data"_a = data));
}

py::object failure_envelope(const Backend& backend, const py::object& message, const py::object& status) {
    py::object answer = backend.json_answer(py::dict("success"_a = false, "message"_a = message));
    answer.attr("status_code") = status;
    return answer;
}

py::object translate(const Backend& backend, const py::object& key, const py::kwargs& placeholders) {
    const py::object text = backend.core("t")(backend.core("APP_LANG"), key);
    return placeholders.empty() ? text : text.attr("format")(**placeholders);
}

}  // namespace

void define_envelope(Backend& backend) {
    backend.define("_ok", success_envelope, "data"_a = py::none(), "msg"_a = "OK");
    backend.define("_err", failure_envelope, "msg"_a, "code"_a = bad_request);
    backend.define("_t", translate);
}

py::object ok(const Backend& backend, const py::object& data) {
    return success_envelope(backend, data, py::str("OK"));
}

py::object err(const Backend& backend, const py::str& message, int status) {
    return failure_envelope(backend, message, py::int_(status));
}

}  // namespace kestrova::server
