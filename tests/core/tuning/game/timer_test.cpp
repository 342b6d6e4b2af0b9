/*
 * Checks the switch that raises the system timer resolution together with the process and thread
 * priority. Switching on asks for a timer period and a finer resolution, either of which is
 * enough, and remembers the earlier priorities; switching off gives everything back. The on/off
 * state lives in machine.timer, so a repeated call in the same direction changes nothing and
 * answers with a shorter text. The journal of system calls shows the order.
 */
#include "core/tuning/game/timer.h"

#include <cmath>

#include "tests/core/tuning/game/fixture.h"

namespace kestrova {
namespace {

using namespace testing;

class Timer : public GameTest {
protected:
    static ResultPair raised_to(const std::string& resolution) {
        return {true, "系統計時器解析度已設定為 " + resolution + "ms，並提升進程/執行緒優先級。"};
    }

    const ResultPair restored{true, "系統計時器解析度與優先級已還原。"};
};

TEST_F(Timer, IsRaisedOnceAndGivesBackTheEarlierPriorities) {
    // Priorities that differ from the ones being set, so that restoring them can be told from
    // restoring fixed defaults.
    pc.system.state.lock()->priority_class = 16384;
    pc.system.state.lock()->thread_priority = -1;

    EXPECT_EQ(step<set_timer_resolution>("", true).run(machine), raised_to("0.5"));
    // Already on, so the new resolution of 1.0 is not applied and the journal below has no request
    // for it.
    EXPECT_EQ(set_timer_resolution(machine, true, 1.0), (ResultPair{true, "系統計時器解析度已啟用。"}));
    EXPECT_EQ(set_timer_resolution(machine, false), restored);
    EXPECT_EQ(set_timer_resolution(machine, false), (ResultPair{true, "系統計時器解析度已還原。"}));

    // The resolution is requested in units of 100 ns: 0.5 ms becomes 5000. On the way back the
    // timer is released first, then the thread priority and last the process class, the reverse of
    // how the two priorities were raised.
    EXPECT_THAT(pc.system.journal(),
                ElementsAre("begin_timer_period 1", "request_timer_resolution 5000 true", "set_priority_class 128",
                            "set_thread_priority 2", "request_timer_resolution 5000 false", "end_timer_period 1",
                            "set_thread_priority -1", "set_priority_class 16384"));
}

// 1.0 and 1 ask for the same 10000 units but keep their own spelling in the text. Switching off in
// between is needed, or the second call would only say that the timer is on.
TEST_F(Timer, TheTextShowsTheResolutionAsItWasGiven) {
    EXPECT_EQ(set_timer_resolution(machine, true, 1.0), raised_to("1.0"));
    set_timer_resolution(machine, false);
    EXPECT_EQ(set_timer_resolution(machine, true, 1), raised_to("1"));
    EXPECT_THAT(pc.system.journal(), Contains("request_timer_resolution 10000 true").Times(2));
}

TEST_F(Timer, AResolutionThatCannotBeAskedForIsPrintedAndThePeriodServes) {
    // None of these fits an unsigned 32-bit count of units: 1e6 ms would be 10000000000, above
    // 4294967295. The timer period alone then makes the call succeed.
    for (const double resolution : {std::nan(""), 1e300, 1e6, -1.0}) {
        pc.reset();
        EXPECT_TRUE(set_timer_resolution(machine, true, resolution).success);
        EXPECT_EQ(set_timer_resolution(machine, false, resolution), restored);
        // One line in total, so switching off must not try to release a resolution that was never
        // requested.
        EXPECT_THAT(pc.console.lines(), ElementsAre(StartsWith("NtSetTimerResolution failed: ")));
        EXPECT_THAT(pc.system.journal(), Not(Contains(StartsWith("request_timer_resolution"))));
    }
}

// The text for the message has to be made before the first system call; otherwise a failure there
// would leave the timer raised while its state says off.
TEST_F(Timer, AResolutionWithoutATextFailsBeforeAnythingIsRaised) {
    const Number without_digits = LooseInteger::without_digits(false, "too many digits");

    EXPECT_EQ(set_timer_resolution(machine, true, without_digits),
              (ResultPair{false, "設定系統計時器解析度失敗：too many digits"}));
    EXPECT_FALSE(machine.timer.lock()->TIMER_RESOLUTION_ENABLED);
    EXPECT_THAT(pc.system.journal(), IsEmpty());
    EXPECT_THAT(pc.console.lines(), IsEmpty());
}

TEST_F(Timer, FailsAndStaysOffOnlyWhenBothRequestsAreRefused) {
    pc.system.state.set({.grants_timer_period = false, .grants_timer_resolution = false});
    EXPECT_THAT(set_timer_resolution(machine, true), FieldsAre(false, StartsWith("設定系統計時器解析度失敗：")));
    EXPECT_EQ(pc.system.priority_class(), 32U);

    // One granted request is enough. The full text, not the one for a timer already on, shows that
    // the failed call left the state off.
    pc.system.state.lock()->grants_timer_resolution = true;
    EXPECT_EQ(set_timer_resolution(machine, true), raised_to("0.5"));
}

}  // namespace
}  // namespace kestrova
