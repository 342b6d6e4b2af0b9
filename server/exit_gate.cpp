#include "server/exit_gate.h"

#include <chrono>
#include <optional>
#include <thread>

namespace kestrova::server {
namespace {

// The interpreter lock guards these.
std::optional<std::thread::id> exiting_thread;
int calls_in_all_threads = 0;
thread_local int calls_in_this_thread = 0;

[[noreturn]] void sleep_until_the_process_ends() {
    while (true) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

}  // namespace

ExitGate::ExitGate() {
    if (exiting_thread && exiting_thread != std::this_thread::get_id() && calls_in_this_thread == 0) {
        const py::gil_scoped_release unlocked;
        sleep_until_the_process_ends();
    }
    ++calls_in_all_threads;
    ++calls_in_this_thread;
}

ExitGate::~ExitGate() {
    --calls_in_all_threads;
    --calls_in_this_thread;
}

void ExitGate::close() {
    exiting_thread = std::this_thread::get_id();
    while (calls_in_all_threads > calls_in_this_thread) {
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        const py::gil_scoped_release unlocked;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

py::object call_outside_the_gate(py::handle function, const py::tuple& arguments, const py::dict& keywords) {
    PyObject* result = nullptr;
    try {
        result = PyObject_Call(function.ptr(), arguments.ptr(), keywords.ptr());
    } catch (...) {
        // Only an ending thread unwinds through Python's frames: a function of ours catches whatever it throws.
        sleep_until_the_process_ends();
    }
    if (result == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

}  // namespace kestrova::server
