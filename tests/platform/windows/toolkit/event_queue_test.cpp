#include "platform/windows/toolkit/model/event_queue.h"

#include <gtest/gtest.h>

namespace kestrova::windows {
namespace {

using namespace std::chrono_literals;

std::string remaining_keys(EventQueue& queue) {
    queue.close();
    std::string keys;
    while (const auto entry = queue.wait()) {
        keys += entry->key + " ";
    }
    return keys;
}

TEST(EventQueue, KeepsTheOrderAndCountsARunOfChangesOnce) {
    EventQueue queue;
    queue.changed("slider");
    queue.changed("slider");
    queue.post("swap", "");
    queue.post("swap", "");
    queue.changed("slider");
    queue.close();
    queue.post("late", "");
    EXPECT_EQ(remaining_keys(queue), "slider swap swap slider ");
}

TEST(EventQueue, DropsOnlyTheClicksThatABusyReaderLeftWaiting) {
    const auto now = EventQueue::Clock::now();
    EventQueue queue;
    queue.clicked("while starting", now - 1h);
    EXPECT_EQ(queue.wait().value().key, "while starting");

    queue.clicked("stale", now - 1h);
    queue.changed("box");
    queue.clicked("fresh", now + 1h);
    EXPECT_EQ(remaining_keys(queue), "box fresh ");
}

TEST(EventQueue, HandsAnErrorToTheReader) {
    EventQueue queue;
    queue.fail(std::make_exception_ptr(std::range_error("in a window procedure")));
    EXPECT_THROW(queue.wait(), std::range_error);
}

}  // namespace
}  // namespace kestrova::windows
