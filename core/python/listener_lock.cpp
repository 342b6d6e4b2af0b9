// `listener_lock`: the engine's own lock, with the methods of `threading.Lock`.

#include <atomic>
#include <thread>

#include "core/python/host.h"

namespace kestrova::python {
namespace {

/// Unlike Python's, a mutex may be released by its holder alone, who must not ask for it again.
class OwnedLock {
public:
    explicit OwnedLock(std::timed_mutex& mutex) : mutex_(mutex) {}

    /// A negative `timeout` waits for as long as it takes.
    bool acquire(bool blocking, double timeout) {
        const bool endless = blocking && timeout < 0;
        if (held_here()) {
            if (endless) throw std::runtime_error("this thread holds the lock already");
            return false;
        }
        if (endless) {
            mutex_.lock();
        } else if (!mutex_.try_lock_for(blocking ? time_limit(timeout) : std::chrono::milliseconds(0))) {
            return false;
        }
        holder_ = std::this_thread::get_id();
        return true;
    }

    void release() {
        if (!held_here()) throw std::runtime_error("this thread does not hold the lock");
        holder_ = std::thread::id();
        mutex_.unlock();
    }

    bool locked() { return held_here() || !std::unique_lock(mutex_, std::try_to_lock).owns_lock(); }

private:
    bool held_here() const { return holder_.load() == std::this_thread::get_id(); }

    std::timed_mutex& mutex_;
    std::atomic<std::thread::id> holder_;
};

}  // namespace

void bind_listener_lock(Host& host) {
    const auto lock = std::make_shared<OwnedLock>(host.app.listener_lock);
    const auto acquire = [lock](bool blocking, double timeout) { return lock->acquire(blocking, timeout); };
    const auto leave = [lock](py::handle, py::handle, py::handle) { lock->release(); };

    // Built-in functions take no `self`, which suits a class with a single instance.
    const py::object type = call(py::module_::import("types").attr("new_class"), "lock");
    define_unlocked(type, "acquire", acquire, flag("blocking", true), real("timeout", -1));
    define_unlocked(type, "release", [lock] { lock->release(); });
    define_unlocked(type, "locked", [lock] { return lock->locked(); });
    define_unlocked(type, "__enter__", [lock] { return lock->acquire(true, -1); });
    define_unlocked(type, "__exit__", leave, anything("kind"), anything("error"), anything("traceback"));
    host.module.attr("listener_lock") = call(type);
}

}  // namespace kestrova::python
