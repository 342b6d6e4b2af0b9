#include "platform/windows/output_pipe.h"

#include <atomic>

namespace kestrova::windows {
namespace {

/// Only a named pipe can be read without blocking.
std::wstring new_pipe_name() {
    static std::atomic<unsigned> count;
    return LR"(\\.\pipe\kestrova-)" + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(++count) + L'-' +
           std::to_wstring(GetTickCount64());
}

}  // namespace

OutputPipe::OutputPipe()
    : name_(new_pipe_name()),
      pipe_(own(CreateNamedPipeW(name_.c_str(),
                                 PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, sizeof buffer_, 0, nullptr))),
      event_(own(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

OutputPipe::~OutputPipe() {
    if (!reading_) return;
    // Windows may write into the buffer until the request is over.
    DWORD count = 0;
    CancelIoEx(pipe_.get(), &request_);
    GetOverlappedResult(pipe_.get(), &request_, &count, TRUE);
}

KernelHandle OutputPipe::connect() {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof inheritable, .bInheritHandle = TRUE};
    KernelHandle end = own(
        CreateFileW(name_.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, &inheritable, OPEN_EXISTING, 0, nullptr));
    request();
    return end;
}

void OutputPipe::collect() {
    if (!reading_ || WaitForSingleObject(event(), 0) != WAIT_OBJECT_0) return;
    reading_ = false;
    DWORD count = 0;
    if (GetOverlappedResult(pipe_.get(), &request_, &count, FALSE)) {
        bytes_.append(buffer_.data(), count);
        request();
    } else {
        check(GetLastError() == ERROR_BROKEN_PIPE);
    }
}

void OutputPipe::request() {
    request_ = {.hEvent = event()};
    reading_ =
        ReadFile(pipe_.get(), buffer_.data(), sizeof buffer_, nullptr, &request_) || GetLastError() == ERROR_IO_PENDING;
    check(reading_ || GetLastError() == ERROR_BROKEN_PIPE);
}

}  // namespace kestrova::windows
