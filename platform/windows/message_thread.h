#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <future>
#include <thread>

#include "platform/synchronized.h"
#include "platform/windows/handles.h"

namespace kestrova::windows {

/// A thread that serves the windows, hotkeys and hooks that its tasks create. Tasks run in order and only between
/// messages, never inside a window procedure or a dialog's loop.
class MessageThread {
public:
    /// Sees each message before it is dispatched, and answers true to keep it back. It must not throw.
    using Filter = std::function<bool(MSG&)>;

    explicit MessageThread(Filter filter = {});
    /// Runs the tasks that are still waiting.
    ~MessageThread();

    /// The task must not throw.
    void post(std::function<void()> task);

    /// Waits for the task, and gives its result or throws its error. Not for the thread itself.
    template <class Task>
    auto call(Task task) {
        const auto packaged = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
        auto result = packaged->get_future();
        post([packaged] { (*packaged)(); });
        return result.get();
    }

private:
    void run();

    const Filter filter_;
    const KernelHandle task_posted_;
    Synchronized<std::deque<std::function<void()>>> tasks_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace kestrova::windows
