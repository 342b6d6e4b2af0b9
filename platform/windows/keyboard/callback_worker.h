#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kestrova::windows {

/// Runs callbacks one at a time, on a thread of its own.
class CallbackWorker {
public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    CallbackWorker();
    /// Waits for the callback that is running, and drops the others.
    ~CallbackWorker();

    /// One that is waiting already moves to the end: hammering a key does not pile up work, and the last key wins.
    void enqueue(const Callback& callback);
    void drop_waiting();

private:
    /// Null when it is time to end.
    Callback next();

    std::mutex mutex_;
    std::condition_variable filled_;
    std::deque<Callback> waiting_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace kestrova::windows
