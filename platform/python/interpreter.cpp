#include "platform/python/interpreter.h"

#include <chrono>
#include <thread>

#include "platform/error.h"

namespace kestrova::python {
namespace {

/// An interpreter that is shutting down ends a daemon thread as soon as it asks for the lock. On some systems that
/// unwinds the thread's stack, which would abort in a destructor or touch objects without the lock. Such a thread
/// sleeps here instead, until the process is gone.
template <class Call>
auto parked_at_shutdown(Call&& c_call) noexcept {
    try {
        return c_call();
    } catch (...) {
        while (true) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
}

void drop_reference(PyObject* object) {
    if (!Py_IsInitialized()) return;
    parked_at_shutdown([object] {
        const PyGILState_STATE state = PyGILState_Ensure();
        Py_DECREF(object);
        PyGILState_Release(state);
    });
}

void set_error(PyObject* type, std::string_view message) {
    PyErr_SetObject(type, to_str(message).ptr());
}

void raise_again(const SharedObject& error) {
    PyErr_SetObject(py::type::handle_of(error.get()).ptr(), error.get().ptr());
}

PyObject* error_type(SystemError::Kind kind) {
    switch (kind) {
        case SystemError::Kind::missing:
            return PyExc_FileNotFoundError;
        case SystemError::Kind::refused:
            return PyExc_PermissionError;
        case SystemError::Kind::timed_out:
            return PyExc_TimeoutError;
        case SystemError::Kind::other:
            break;
    }
    return PyExc_OSError;
}

std::string error_text(py::handle error) {
    try {
        return text_of(error);
    } catch (const py::error_already_set&) {
        return Py_TYPE(error.ptr())->tp_name;
    }
}

}  // namespace

SharedObject::SharedObject(py::object object) : object_(object.release().ptr(), drop_reference) {}

void throw_for_engine(const py::error_already_set& raised, bool has_python_caller) {
    if (raised.trace()) PyException_SetTraceback(raised.value().ptr(), raised.trace().ptr());
    if (has_python_caller && !raised.matches(PyExc_Exception)) throw PythonSignal{SharedObject(raised.value())};
    throw PythonError(error_text(raised.value()), SharedObject(raised.value()));
}

void set_python_error() {
    try {
        throw;
    } catch (py::error_already_set& raised) {
        raised.restore();
    } catch (const PythonSignal& signal) {
        raise_again(signal.error);
    } catch (const PythonError& error) {
        raise_again(error.error);
    } catch (const SystemError& error) {
        set_error(error_type(error.kind()), error.what());
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::invalid_argument& error) {
        set_error(PyExc_ValueError, error.what());
    } catch (const std::out_of_range& error) {
        set_error(PyExc_OverflowError, error.what());
    } catch (const std::exception& error) {
        set_error(PyExc_RuntimeError, error.what());
    }
}

void raise(PyObject* type, std::string_view message) {
    set_error(type, message);
    throw py::error_already_set();
}

LockReleased::~LockReleased() {
    parked_at_shutdown([this] { PyEval_RestoreThread(thread_); });
}

LockHeld::LockHeld() {
    if (!Py_IsInitialized()) throw std::runtime_error("the interpreter is shutting down");
    state_ = parked_at_shutdown(PyGILState_Ensure);
}

py::object call_with(py::handle function, const py::tuple& arguments, const py::dict& keywords) {
    return checked(parked_at_shutdown([&] { return PyObject_Call(function.ptr(), arguments.ptr(), keywords.ptr()); }));
}

py::object make_function(const std::string& name, const std::string& parameters, FunctionBody body, py::handle scope) {
    py::options options;
    options.disable_function_signatures();
    const std::string signature = name + '(' + parameters + ")\n--\n\n";
    return py::cpp_function(
        [body = std::move(body)](const py::args& arguments, const py::kwargs& keywords) {
            try {
                return body(arguments, keywords);
            } catch (...) {
                set_python_error();
            }
            throw py::error_already_set();
        },
        py::name(name.c_str()), py::scope(scope), signature.c_str());
}

py::object make_callback(const std::string& name, std::function<void()> work) {
    return make_function(name, "", [work = std::move(work)](const py::tuple&, const py::dict&) {
        without_python(work);
        return py::none();
    });
}

bool Global::is_bound() const {
    return with_python([this] { return !get().is_none(); });
}

}  // namespace kestrova::python
