#pragma once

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

}  // namespace kestrova::server
