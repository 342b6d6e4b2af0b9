#pragma once

#include <mutex>
#include <utility>

namespace kestrova {

/// A value that can be reached only under its lock.
template <class T>
class Synchronized {
public:
    /// Holds the lock for as long as it lives.
    template <class U>
    class Locked {
    public:
        Locked(std::mutex& mutex, U& value) : lock_(mutex), value_(value) {}
        U* operator->() const { return &value_; }
        U& operator*() const { return value_; }

    private:
        std::scoped_lock<std::mutex> lock_;
        U& value_;
    };

    Synchronized() = default;
    explicit Synchronized(T value) : value_(std::move(value)) {}

    Locked<T> lock() { return {mutex_, value_}; }
    Locked<const T> lock() const { return {mutex_, value_}; }

    T get() const { return *lock(); }
    void set(T value) { *lock() = std::move(value); }

private:
    mutable std::mutex mutex_;
    T value_ = T();
};

}  // namespace kestrova
