#pragma once

// A wait for what another thread answers, with a deadline: a test whose answer never comes fails, naming what it
// awaited, and the suite goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <string_view>

namespace kestrova {

/// How long a test waits for the answer to what it has just done: a few seconds, with time to spare under Wine.
constexpr std::chrono::seconds answer_wait{10};

/// The future's value. Past `wait` the test fails with what it awaited, and `end` is called to end the wait (by closing
/// a window, say). A wait that outlasts even that ends the suite, which could otherwise only hang: the future's
/// thread cannot be left behind.
template <class T>
T within(std::future<T>& future, std::string_view awaited, const std::function<void()>& end = {},
         std::chrono::seconds wait = answer_wait) {
    if (future.wait_for(wait) != std::future_status::ready) {
        ADD_FAILURE() << "waited " << wait.count() << " s in vain for " << awaited;
        if (end) end();
        if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            std::fprintf(stderr, "The wait for %s could not be ended, so the suite ends here.\n",
                         std::string(awaited).c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }
    return future.get();
}

}  // namespace kestrova
