#pragma once

// Crossing between the engine and the interpreter. The engine runs without the interpreter lock and takes it for each
// call into Python, often while it holds a lock of its own. So nobody may wait for such a lock while holding the
// interpreter's.

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/python/values.h"

namespace kestrova::python {

/// A reference that may be copied and dropped on any thread, without the interpreter lock.
class SharedObject {
public:
    explicit SharedObject(py::object object);

    py::handle get() const { return object_.get(); }

private:
    std::shared_ptr<PyObject> object_;
};

/// An ordinary Python error on its way through the engine. Its text is `str(error)`.
struct PythonError : std::runtime_error {
    PythonError(const std::string& text, SharedObject raised) : std::runtime_error(text), error(std::move(raised)) {}
    SharedObject error;
};

/// KeyboardInterrupt, SystemExit and their like. It is no std::exception, so that it passes every guard.
struct PythonSignal {
    SharedObject error;
};

/// Throws the error as one of the two above. A signal that no Python caller is there to receive would abort the
/// process, so it counts as an ordinary error.
[[noreturn]] void throw_for_engine(const py::error_already_set& raised, bool has_python_caller);

/// Makes the exception that is being handled the pending Python error.
void set_python_error();

[[noreturn]] void raise(PyObject* type, std::string_view message);

class LockReleased {
public:
    LockReleased() : thread_(PyEval_SaveThread()) {}
    ~LockReleased();
    LockReleased(const LockReleased&) = delete;
    LockReleased& operator=(const LockReleased&) = delete;

private:
    PyThreadState* thread_;
};

/// Nests, and works on a thread that Python has never seen. Throws once the interpreter is shutting down.
class LockHeld {
public:
    LockHeld();
    ~LockHeld() { PyGILState_Release(state_); }
    LockHeld(const LockHeld&) = delete;
    LockHeld& operator=(const LockHeld&) = delete;

private:
    PyGILState_STATE state_{};
};

/// From Python into the engine.
template <class Work>
auto without_python(Work&& work) {
    const LockReleased released;
    return work();
}

/// From the engine into Python. The result must hold no Python object but a SharedObject.
template <class Work>
auto with_python(Work&& work) {
    const bool has_python_caller = PyGILState_GetThisThreadState() != nullptr;
    const LockHeld held;
    try {
        return work();
    } catch (const py::error_already_set& raised) {
        throw_for_engine(raised, has_python_caller);
    }
}

/// Python code is called through these two alone, which are safe on a daemon thread while the interpreter ends.
py::object call_with(py::handle function, const py::tuple& arguments, const py::dict& keywords);

template <class... Arguments>
py::object call(py::handle function, const Arguments&... arguments) {
    return call_with(function, py::make_tuple(to_python(arguments)...), py::dict());
}

using FunctionBody = std::function<py::object(const py::tuple& arguments, const py::dict& keywords)>;

/// A built-in function. `parameters` is what `inspect.signature` shows between the parentheses.
py::object make_function(const std::string& name, const std::string& parameters, FunctionBody body,
                         py::handle scope = {});

/// A built-in function without parameters that runs `work` without the interpreter lock.
py::object make_callback(const std::string& name, std::function<void()> work);

/// A global of a module that outlives it, looked up at each use.
struct Global {
    py::handle module;
    const char* name;

    py::object get() const { return py::getattr(module, name, py::none()); }
    /// Whether it is anything but None. Takes the interpreter lock itself.
    bool is_bound() const;
};

}  // namespace kestrova::python
