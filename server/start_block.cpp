#include "server/start_block.h"

#include <utility>
#include <vector>

namespace kestrova::server {
namespace {

constexpr int default_port = 5199;
constexpr int highest_port = 65535;
/// How long a connection may stay silent, between its requests or within one, before it is closed. A stop waits for the
/// requests under way, so without it a client that connected and sent nothing would hold the stop for ever.
constexpr double silence_limit_seconds = 2.0;

[[noreturn]] void raise_error(PyObject* type, const py::object& value) {
    PyErr_SetObject(type, value.ptr());
    throw py::error_already_set();
}

/// Raises a ValueError that names the variable for a text that is no port.
py::int_ port_from_environment() {
    const py::object text = py::module_::import("os").attr("environ").attr("get")("KO_PORT");
    if (text.is_none()) return py::int_(default_port);
    py::object port;
    try {
        port = py::reinterpret_steal<py::object>(PyNumber_Long(text.ptr()));
        if (!port) throw py::error_already_set();
    } catch (const py::error_already_set& error) {
        if (!error.matches(PyExc_ValueError)) throw;
    }
    if (!port || port < py::int_(0) || port > py::int_(highest_port)) {
        const py::str message("KO_PORT must be a port number from 0 to {}, not {!r}");
        raise_error(PyExc_ValueError, message.format(highest_port, text));
    }
    return port;
}

/// The framework's threaded server, whose threads the process waits for. Raises an OSError that names the variable when
/// it cannot listen.
py::object make_server(const Backend& backend, const py::int_& port) {
    try {
        const py::module_ serving = py::module_::import("werkzeug.serving");
        const py::object base = serving.attr("WSGIRequestHandler");
        const py::object handler =
            py::module_::import("builtins")
                .attr("type")("RequestHandler", py::make_tuple(base),
                              py::dict("timeout"_a = silence_limit_seconds, "__module__"_a = base.attr("__module__")));
        const py::object server = serving.attr("make_server")("127.0.0.1", port, backend.global("app"),
                                                              "threaded"_a = true, "request_handler"_a = handler);
        // So that closing it waits for every request that it began.
        server.attr("daemon_threads") = false;
        return server;
    } catch (const py::error_already_set& error) {
        if (!error.matches(PyExc_OSError)) throw;
        const py::object code = py::getattr(error.value(), "errno", py::none());
        const py::str message = py::str("Cannot serve on 127.0.0.1, port {}: {}. Set KO_PORT to another port.")
                                    .format(port, py::getattr(error.value(), "strerror", py::str(error.value())));
        raise_error(PyExc_OSError, py::module_::import("builtins").attr("OSError")(code, message));
    }
}

/// While it lives, the first signal of a stop shuts `server` down; the signals then act as they did before, so that a
/// second one ends the wait for the requests under way.
class StopOnSignals {
public:
    explicit StopOnSignals(const py::object& server) {
        const py::module_ threading = py::module_::import("threading");
        if (!threading.attr("current_thread")().is(threading.attr("main_thread")())) return;
        const py::module_ signal = py::module_::import("signal");
        const auto stop = [this, server, threading](const py::object&, const py::object&) {
            restore();
            const py::object print = py::module_::import("builtins").attr("print");
            print("Kestrova Zuredader Backend stopping: the requests under way are finished first.", "flush"_a = true);
            // `shutdown` waits for the loop that this signal interrupted, so it runs beside it.
            threading.attr("Thread")("target"_a = server.attr("shutdown"), "daemon"_a = true).attr("start")();
        };
        const py::cpp_function handler(stop);
        for (const char* name : {"SIGINT", "SIGTERM", "SIGBREAK"}) {
            if (!py::hasattr(signal, name)) continue;
            const py::object number = signal.attr(name);
            previous_.emplace_back(number, signal.attr("signal")(number, handler));
        }
    }
    ~StopOnSignals() {
        try {
            restore();
        } catch (const py::error_already_set& error) {
            PyErr_WriteUnraisable(error.value().ptr());
        }
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void restore() {
        const std::vector<std::pair<py::object, py::object>> previous = std::move(previous_);
        previous_.clear();
        if (previous.empty()) return;
        const py::module_ signal = py::module_::import("signal");
        for (const auto& [number, handler] : previous) {
            signal.attr("signal")(number, handler.is_none() ? signal.attr("SIG_DFL") : handler);
        }
    }

    std::vector<std::pair<py::object, py::object>> previous_;
};

}  // namespace

void _start_block(const Backend& backend) {
    const py::int_ port = port_from_environment();
    backend.global("port") = port;
    // Python's own `print`, since pybind11's fails in a process without a console.
    const py::object print = py::module_::import("builtins").attr("print");
    const py::str starting = py::str("Kestrova Zuredader Backend starting on port {}...").format(port);
    call_outside_the_gate(print, py::make_tuple(starting), py::dict("flush"_a = true));

    // Off whatever FLASK_DEBUG says: an error's answer carries none of its details.
    backend.global("app").attr("debug") = false;
    const py::object server = make_server(backend, port);
    server.attr("log_startup")();
    {
        const StopOnSignals stop(server);
        call_outside_the_gate(server.attr("serve_forever"), py::tuple(), py::dict());
    }
    // Takes no more connections, and waits for the threads of those that it took.
    server.attr("server_close")();
}

}  // namespace kestrova::server
