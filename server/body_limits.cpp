#include "server/body_limits.h"

#include <string_view>

#include "server/envelope.h"

namespace kestrova::server {
namespace {

constexpr int content_too_large = 413;

/// Whether any value of the JSON text lies inside more than `limit` arrays and objects. Text that is no JSON is left
/// to the parser. One pass, without recursion.
bool nested_deeper_than(std::string_view text, long limit) {
    long open = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == ']' || c == '}') {
            --open;
            continue;
        }
        if (open > limit) return true;
        if (c == '[' || c == '{') ++open;
        if (c == '"') in_string = true;
    }
    return false;
}

/// The body of a request that names no length (a chunked one), read up to one byte past the bound, and handed to the
/// framework as if its length had been given. Nothing when it is larger.
bool take_unsized_body(const py::object& environ) {
    const py::object input = environ["wsgi.input"];
    // Gathered in a buffer, since a client may send its body a byte at a time.
    const py::object body = py::module_::import("io").attr("BytesIO")();
    std::size_t size = 0;
    while (size <= max_body_bytes) {
        const py::bytes part = input.attr("read")(max_body_bytes + 1 - size);
        if (py::len(part) == 0) break;
        body.attr("write")(part);
        size += py::len(part);
    }
    if (size > max_body_bytes) return false;
    body.attr("seek")(0);
    environ["wsgi.input"] = body;
    environ["CONTENT_LENGTH"] = py::str(py::int_(size));
    environ.attr("pop")("wsgi.input_terminated", py::none());
    environ.attr("pop")("HTTP_TRANSFER_ENCODING", py::none());
    return true;
}

/// How much of a refused body is read and dropped, at most, before its answer.
constexpr std::size_t most_dropped_bytes = std::size_t{64} * 1024 * 1024;
constexpr std::size_t dropped_piece_bytes = std::size_t{64} * 1024;

/// Reads and drops what is left of a body that is refused. A connection closed while its client still sends is reset,
/// and the client then sees no answer at all, only a broken connection. Beyond `most_dropped_bytes` it is. A client
/// that falls silent or goes away ends the reading, and its answer is sent all the same.
void drop_rest_of_body(const py::object& request) {
    try {
        const py::object stream = request.attr("stream");
        for (std::size_t dropped = 0; dropped < most_dropped_bytes;) {
            const std::size_t part = py::len(stream.attr("read")(dropped_piece_bytes));
            if (part == 0) return;
            dropped += part;
        }
    } catch (const py::error_already_set&) {
        // Nothing more can be read from this client.
    }
}

py::object refuse_oversized_bodies(const Backend& backend) {
    const py::object request = backend.request();
    // No route reads the body of these.
    if (py::make_tuple("GET", "HEAD", "OPTIONS").contains(request.attr("method"))) return py::none();
    const py::object environ = request.attr("environ");
    const py::object length = request.attr("content_length");
    const bool too_large = length.is_none()
                               ? is_true(environ.attr("get")("wsgi.input_terminated")) && !take_unsized_body(environ)
                               : length > py::int_(max_body_bytes);
    if (too_large) {
        drop_rest_of_body(request);
        return err(backend, py::str("Request body too large: the limit is {} bytes").format(max_body_bytes),
                   content_too_large);
    }

    const py::bytes body = request.attr("get_data")("cache"_a = true);
    const long limit = backend.core("_MAX_SETTINGS_DEPTH").cast<long>();
    if (nested_deeper_than(std::string_view(body), limit)) {
        return err(backend, py::str("Invalid body: it is nested more than {} levels deep").format(limit));
    }
    return py::none();
}

}  // namespace

void limit_bodies(const Backend& backend, const py::object& app) {
    app.attr("before_request")(
        py::cpp_function([backend] { return refuse_oversized_bodies(backend); }, py::call_guard<ExitGate>()));
}

}  // namespace kestrova::server
