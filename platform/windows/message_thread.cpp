#include "platform/windows/message_thread.h"

#include <utility>

namespace kestrova::windows {

MessageThread::MessageThread(Filter filter)
    : filter_(std::move(filter)),
      task_posted_(own(CreateEventW(nullptr, FALSE, FALSE, nullptr))),
      thread_([this] { run(); }) {}

MessageThread::~MessageThread() {
    post([this] { finished_ = true; });
    thread_.join();
}

void MessageThread::post(std::function<void()> task) {
    tasks_.lock()->push_back(std::move(task));
    SetEvent(task_posted_.get());
}

void MessageThread::run() {
    const HANDLE task_posted = task_posted_.get();
    while (!finished_) {
        MsgWaitForMultipleObjectsEx(1, &task_posted, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
            if (filter_ && filter_(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const auto tasks = std::exchange(*tasks_.lock(), {});
        for (const auto& task : tasks) {
            task();
        }
    }
}

}  // namespace kestrova::windows
