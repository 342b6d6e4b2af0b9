#include "server/exit_gate.h"

#include <chrono>
#include <optional>
#include <thread>

#include "server/objects.h"

namespace kestrova::server {
namespace {

// The interpreter lock guards these.
std::optional<std::thread::id> exiting_thread;
int calls_in_all_threads = 0;
thread_local int calls_in_this_thread = 0;

}  // namespace

ExitGate::ExitGate() {
    if (exiting_thread && exiting_thread != std::this_thread::get_id() && calls_in_this_thread == 0) {
        const py::gil_scoped_release unlocked;
        while (true) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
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

}  // namespace kestrova::server
