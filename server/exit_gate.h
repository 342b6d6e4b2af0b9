#pragma once

#include "server/objects.h"

namespace kestrova::server {

/// Held by every call into the backend. Requests run on daemon threads, which an exiting interpreter ends wherever they
/// stand: in a tuning that has the adapter down, or in our own frames, which crashes.
class ExitGate {
public:
    /// Once the gate is closed, a thread that was not yet inside sleeps here until the process is gone.
    ExitGate();
    ~ExitGate();
    ExitGate(const ExitGate&) = delete;
    ExitGate& operator=(const ExitGate&) = delete;

    /// Waits for the other threads' calls to end. An interrupt ends the wait.
    static void close();
};

/// Calls Python from a frame of ours that no gate holds, such as the start block's on a daemon thread. An exiting
/// interpreter ends such a thread when it asks for the lock again, and on some systems that unwinds its stack through
/// our frames, whose objects would then be dropped without the lock. The thread sleeps in here instead, until the
/// process is gone.
py::object call_outside_the_gate(py::handle function, const py::tuple& arguments, const py::dict& keywords);

}  // namespace kestrova::server
