#pragma once

// A wait for a lock that another process holds, with a deadline: the system queues the waiters of a lock and hands it
// to one of them as it is freed, which a caller that only tried again now and then would lose to the others.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/error.h"
#include "platform/system.h"

namespace kestrova {

/// The lock that `take` waits for, in a thread of its own, for at most `patience`. Past it, `refusal` is thrown, and
/// the thread frees the lock as soon as it has it: nobody waits for it any more.
template <class Take>
std::unique_ptr<FileLock> wait_for_lock(Take take, std::chrono::milliseconds patience, const SystemError& refusal) {
    struct Wait {
        std::mutex mutex;
        std::condition_variable taken;
        bool over = false;
        bool abandoned = false;
        std::unique_ptr<FileLock> lock;
        std::exception_ptr error;
    };
    const auto wait = std::make_shared<Wait>();
    std::thread([wait, take = std::move(take)]() mutable {
        std::unique_ptr<FileLock> lock;
        std::exception_ptr error;
        try {
            lock = take();
        } catch (...) {
            error = std::current_exception();
        }
        const std::scoped_lock guard(wait->mutex);
        if (wait->abandoned) return;
        wait->lock = std::move(lock);
        wait->error = error;
        wait->over = true;
        wait->taken.notify_one();
    }).detach();
    std::unique_lock guard(wait->mutex);
    if (!wait->taken.wait_for(guard, patience, [&] { return wait->over; })) {
        wait->abandoned = true;
        throw refusal;
    }
    if (wait->error) std::rethrow_exception(wait->error);
    return std::move(wait->lock);
}

}  // namespace kestrova
