#pragma once

#include <optional>
#include <string>

#include "server/exit_gate.h"
#include "server/objects.h"

namespace kestrova::server {

using namespace py::literals;

/// What the handlers work with. Every name is looked up at each use, so that a new binding holds at once.
class Backend {
public:
    /// Fails when Flask is missing.
    explicit Backend(py::module_ module);

    /// A global of `server`.
    auto global(const char* name) const { return module_.attr(name); }

    /// A function or a global of `core`.
    auto core(const char* name) const { return global("_four").attr(name); }

    /// Makes `function(backend, arguments...)` a function of `server`.
    template <class Result, class... Arguments, class... Extra>
    void define(const char* name, Result (*function)(const Backend&, Arguments...), const Extra&... extra) {
        module_.def(
            name, [backend = *this, function](Arguments... arguments) { return function(backend, arguments...); },
            py::call_guard<ExitGate>(), extra...);
    }

    /// The request that this thread is answering.
    py::object request() const { return current_request_(); }

    /// The request's JSON, whatever its content type says. A value that counts as false is an empty object.
    py::object body() const;

    py::object json_answer(const py::dict& members) const { return jsonify_(members); }

    /// Tunings, refreshes and resets run one at a time: each holds one of these. Waiting lets other threads run.
    class TuningLock {
    public:
        explicit TuningLock(const Backend& backend);
        ~TuningLock();
        TuningLock(const TuningLock&) = delete;
        TuningLock& operator=(const TuningLock&) = delete;

    private:
        py::object lock_;
    };

private:
    py::module_ module_;
    py::object current_request_;
    py::object jsonify_;
    py::object tuning_lock_;
};

/// `core`'s stored settings, and what the engine's load found ("loaded", "missing", "unloadable" or "unreadable"):
/// nothing for a load that a launcher put in the engine's place, whose answer is taken as it is.
struct StoredSettings {
    py::object settings;
    std::optional<std::string> found;
};
StoredSettings load_stored_settings(const Backend& backend);

/// `core`'s stored settings, or nothing when the engine's load found the file there but could not read it. A load that
/// a launcher put in the engine's place is taken as it answers.
std::optional<py::object> load_readable_settings(const Backend& backend);

/// A member that is present keeps its value, even null. Raises for a body that is no object.
template <class Default>
py::object member(const py::object& body, const char* name, const Default& when_missing) {
    return body.attr("get")(name, when_missing);
}

}  // namespace kestrova::server
