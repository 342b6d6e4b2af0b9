#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

namespace kestrova::windows {

/// One window's events, on their way from any thread to the one that reads them.
class EventQueue {
public:
    using Clock = std::chrono::steady_clock;

    /// How long a reader can be away before it counts as busy.
    static constexpr std::chrono::milliseconds patience{500};

    struct Entry {
        std::string key;
        /// Of a posted event.
        std::optional<std::string> value;
        std::optional<Clock::time_point> expiry;
    };

    void post(const std::string& key, const std::string& value);
    /// Changes of one element that follow each other count once, since a read gives the latest value anyway.
    void changed(const std::string& key);
    /// A click that a busy reader leaves waiting is dropped: acting on it so late would come as a surprise.
    void clicked(const std::string& key, Clock::time_point now = Clock::now());

    /// Whatever comes later is dropped.
    void close();
    /// The next `wait` throws it.
    void fail(std::exception_ptr error);

    /// Nothing once the queue is closed and empty.
    std::optional<Entry> wait();

    bool reader_busy() const;

private:
    void push(Entry entry);

    mutable std::mutex mutex_;
    std::condition_variable filled_;
    std::deque<Entry> entries_;
    std::exception_ptr error_;
    bool closed_ = false;
    /// When the reader went off with an event; nothing while it waits, and before its first read.
    std::optional<Clock::time_point> away_since_;
};

}  // namespace kestrova::windows
