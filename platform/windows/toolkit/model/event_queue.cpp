/*
 * Hands events from any thread to one reader, in the order they came, under a single mutex.
 * Writers add entries and wake the reader in `wait`, which also notes when the reader leaves and
 * returns. That note decides whether a new click can expire and whether the reader counts as busy.
 */
#include "platform/windows/toolkit/model/event_queue.h"

#include <utility>

namespace kestrova::windows {

void EventQueue::post(const std::string& key, const std::string& value) {
    const std::scoped_lock lock(mutex_);
    push({.key = key, .value = value});
}

void EventQueue::changed(const std::string& key) {
    const std::scoped_lock lock(mutex_);
    // Only the last entry is compared, so the order among elements is kept: changes of a, a, b, a
    // leave a, b, a.
    if (entries_.empty() || entries_.back().key != key) push({.key = key});
}

void EventQueue::clicked(const std::string& key, Clock::time_point now) {
    const std::scoped_lock lock(mutex_);
    // A click gets an expiry only while the reader is away. Made at 1000 ms it lapses after 1500
    // ms.
    push({.key = key, .expiry = away_since_ ? std::optional(now + patience) : std::nullopt});
}

void EventQueue::close() {
    const std::scoped_lock lock(mutex_);
    closed_ = true;
    filled_.notify_one();
}

void EventQueue::fail(std::exception_ptr error) {
    const std::scoped_lock lock(mutex_);
    // The first error is kept until it has been thrown; later ones are dropped.
    if (!error_) error_ = std::move(error);
    filled_.notify_one();
}

std::optional<EventQueue::Entry> EventQueue::wait() {
    std::unique_lock lock(mutex_);
    // Stale clicks go before the wait, so that they cannot satisfy its condition.
    std::erase_if(entries_, [now = Clock::now()](const Entry& entry) { return entry.expiry && *entry.expiry < now; });

    away_since_.reset();
    filled_.wait(lock, [&] { return error_ || closed_ || !entries_.empty(); });
    away_since_ = Clock::now();

    // An error comes before waiting entries, which stay queued. Clearing it lets the following
    // `wait` go on as usual.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    // Reached without entries only after `close`; what was queued before that is still delivered
    // first.
    if (entries_.empty()) return std::nullopt;
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
}

bool EventQueue::reader_busy() const {
    const std::scoped_lock lock(mutex_);
    return away_since_ && Clock::now() - *away_since_ > patience;
}

// The caller must hold `mutex_`, which is not recursive.
void EventQueue::push(Entry entry) {
    if (closed_) return;
    entries_.push_back(std::move(entry));
    filled_.notify_one();
}

}  // namespace kestrova::windows
