#pragma once

#include <array>
#include <string>

#include "platform/windows/handles.h"

namespace kestrova::windows {

/// Collects one output of a child process without blocking, so that one thread can serve several and keep a deadline.
class OutputPipe {
public:
    OutputPipe();
    ~OutputPipe();
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    /// Opens the inheritable end for the child, and starts reading. The pipe is open until every copy is closed.
    KernelHandle connect();

    bool open() const { return reading_; }
    /// Signalled when `collect` has something to do.
    HANDLE event() const { return event_.get(); }
    /// Takes what has arrived, if anything, and asks for more.
    void collect();

    std::string take_bytes() { return std::move(bytes_); }

private:
    void request();

    const std::wstring name_;
    const KernelHandle pipe_;
    const KernelHandle event_;
    OVERLAPPED request_{};
    std::array<char, 16384> buffer_;
    bool reading_ = false;
    std::string bytes_;
};

}  // namespace kestrova::windows
