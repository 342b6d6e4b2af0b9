#pragma once

// The lock of a file of its own that the program's processes take in turn, with one deadline for all of its steps. The
// system queues the waiters of a lock and hands it to one of them as it is freed, which a caller that only tried again
// now and then would lose to the others: each host waits in that queue, in the calling thread, and leaves it at the
// deadline without leaving a thread or a descriptor behind.

#include <chrono>
#include <exception>
#include <memory>

#include "platform/error.h"
#include "platform/patience.h"
#include "platform/system.h"

namespace kestrova {

/// What a lock file that is a link, a folder or a device gives: the program locks nothing through it, and creates
/// nothing where it points.
inline SystemError not_a_plain_lock_file() {
    return {SystemError::Kind::other, 1920, "The lock file is not a plain file, so nothing is locked through it."};
}

/// The lock of the file that `open` opens, as `System::lock_file` takes it, by the deadline of real time:
///   open()                   a new owner of the file, which unlocks it before closing it; a refusal, as a scanner
///                            gives, is tried again after each `held_file_pause`
///   lock(owner, deadline)    waits for the lock up to the deadline, and gives whether it was taken
///   still_named(owner)       whether the file's name still holds the file that was locked
/// A file that another program deleted or replaced while it was waited for is opened and locked anew, since the
/// processes that come later lock the file that has the name. Past the deadline the refusal `timed_out` is thrown.
template <class Open, class Lock, class StillNamed>
auto lock_within(System& system, std::chrono::steady_clock::time_point deadline, const SystemError& timed_out,
                 const Open& open, const Lock& lock, const StillNamed& still_named) {
    while (true) {
        decltype(open()) owner;
        try {
            owner = open();
        } catch (const std::exception& error) {
            if (!is_refusal(error) || std::chrono::steady_clock::now() >= deadline) throw;
            system.pause_for_file(held_file_pause);
            continue;
        }
        if (!lock(*owner, deadline)) throw timed_out;
        if (still_named(*owner)) return owner;
        if (std::chrono::steady_clock::now() >= deadline) throw timed_out;
    }
}

}  // namespace kestrova
