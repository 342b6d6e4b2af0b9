#include "platform/windows/keyboard/callback_worker.h"

#include <cstdio>
#include <exception>

namespace kestrova::windows {
namespace {

/// A callback has no caller to throw to, and its failure must not end the program.
void run_reporting(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "A hotkey failed: %s\n", error.what());
    }
}

}  // namespace

CallbackWorker::CallbackWorker()
    : thread_([this] {
          while (const Callback callback = next()) {
              run_reporting(*callback);
          }
      }) {}

CallbackWorker::~CallbackWorker() {
    {
        const std::scoped_lock lock(mutex_);
        ending_ = true;
    }
    filled_.notify_one();
    thread_.join();
}

void CallbackWorker::enqueue(const Callback& callback) {
    const std::scoped_lock lock(mutex_);
    std::erase(waiting_, callback);
    waiting_.push_back(callback);
    filled_.notify_one();
}

void CallbackWorker::drop_waiting() {
    const std::scoped_lock lock(mutex_);
    waiting_.clear();
}

CallbackWorker::Callback CallbackWorker::next() {
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
    if (ending_) return nullptr;
    Callback callback = waiting_.front();
    waiting_.pop_front();
    return callback;
}

}  // namespace kestrova::windows
