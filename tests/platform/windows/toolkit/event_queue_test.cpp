/*
 * Drives an EventQueue as its writers and its reader do, with each read in a task of its own that
 * within awaits, so that a read which blocks is waited for under a deadline.
 */
#include "platform/windows/toolkit/model/event_queue.h"

#include <gtest/gtest.h>

#include <future>

#include "tests/platform/windows/deadline.h"

namespace kestrova::windows {
namespace {

using namespace std::chrono_literals;

/// The next entry's key, which is there already.
std::string next_key(EventQueue& queue) {
    auto entry = std::async(std::launch::async, [&] { return queue.wait(); });
    return within(entry, "the entry in the queue").value().key;
}

std::string remaining_keys(EventQueue& queue) {
    queue.close();
    auto keys = std::async(std::launch::async, [&] {
        std::string text;
        while (const auto entry = queue.wait()) {
            text += entry->key + " ";
        }
        return text;
    });
    return within(keys, "the end of the closed queue");
}

TEST(EventQueue, KeepsTheOrderAndCountsARunOfChangesOnce) {
    EventQueue queue;
    queue.changed("slider");
    queue.changed("slider");
    queue.post("swap", "");
    queue.post("swap", "");
    // The swaps in between end the run, so this change is an entry of its own: three changes and
    // two posts make four entries.
    queue.changed("slider");
    queue.close();
    queue.post("late", "");
    EXPECT_EQ(remaining_keys(queue), "slider swap swap slider ");
}

TEST(EventQueue, DropsOnlyTheClicksThatABusyReaderLeftWaiting) {
    const auto now = EventQueue::Clock::now();
    EventQueue queue;
    queue.clicked("while starting", now - 1h);
    EXPECT_EQ(next_key(queue), "while starting");

    // Older than the read just finished, unlike the first click, which was as old but came before
    // any read.
    queue.clicked("stale", now - 1h);
    queue.changed("box");
    // An hour ahead, so that no slowness of the test can make it stale.
    queue.clicked("fresh", now + 1h);
    EXPECT_EQ(remaining_keys(queue), "box fresh ");
}

TEST(EventQueue, HandsAnErrorToTheReader) {
    EventQueue queue;
    queue.fail(std::make_exception_ptr(std::range_error("in a window procedure")));
    EXPECT_THROW(next_key(queue), std::range_error);
}

}  // namespace
}  // namespace kestrova::windows
