#pragma once

// A process of the test's own, forked off, for the tests of what real processes of the host do to its files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "tests/support/eventually.h"

namespace kestrova {

/// Does what it is given until it is killed, and is killed with its owner.
class Child {
public:
    template <class Work>
    explicit Child(const Work& work) : id_(fork()) {
        if (id_ == 0) {
            work();
            _exit(0);
        }
        EXPECT_GT(id_, 0) << "fork failed";
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    std::uint32_t id() const { return static_cast<std::uint32_t>(id_); }
    /// Waits, up to the longest wait, for it to end by itself, and gives its wait status; nothing when it has not.
    std::optional<int> ended() {
        int status = 0;
        if (!eventually([&] { return waitpid(id_, &status, WNOHANG) > 0; })) return std::nullopt;
        id_ = -1;
        return status;
    }
    void stop() const { kill(id_, SIGSTOP); }
    /// Kills it and waits until it is gone.
    void end() {
        if (id_ <= 0) return;
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
        id_ = -1;
    }

private:
    pid_t id_;
};

}  // namespace kestrova
