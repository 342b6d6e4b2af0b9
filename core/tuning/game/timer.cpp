#include "core/tuning/game/timer.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace kestrova {
namespace {

constexpr std::uint32_t timer_period_ms = 1;
constexpr double timer_units_per_ms = 10000;

constexpr std::uint32_t normal_priority_class = 32;
constexpr std::uint32_t high_priority_class = 128;
constexpr int normal_thread_priority = 0;
constexpr int highest_thread_priority = 2;

std::uint32_t timer_units(const Number& resolution_ms) {
    const std::int64_t units = truncate(to_real(resolution_ms) * timer_units_per_ms);
    if (!std::in_range<std::uint32_t>(units)) throw std::out_of_range("the resolution is out of range");
    return static_cast<std::uint32_t>(units);
}

bool request_resolution(Machine& machine, const Number& resolution_ms) {
    try {
        return machine.system.request_timer_resolution(timer_units(resolution_ms), true);
    } catch (const std::exception& error) {
        machine.console.print(fmt::format("NtSetTimerResolution failed: {}", error.what()));
        return false;
    }
}

void release_resolution(System& system, const Number& resolution_ms) {
    try {
        system.request_timer_resolution(timer_units(resolution_ms), false);
    } catch (const std::exception&) {
        // The period and the priorities are restored all the same.
    }
}

std::string raise_timer(Machine& machine, TimerState& state, const Number& resolution_ms) {
    if (state.TIMER_RESOLUTION_ENABLED) return "系統計時器解析度已啟用。";
    // Made first, so that a resolution that has no text fails before anything is raised.
    const std::string shown = number_text(resolution_ms);

    System& system = machine.system;
    const bool period_granted = system.begin_timer_period(timer_period_ms);
    const bool resolution_granted = request_resolution(machine, resolution_ms);
    if (!period_granted && !resolution_granted) throw std::runtime_error("Windows 拒絕了計時器解析度的要求。");

    state.PREV_PROC_CLASS = system.priority_class();
    state.PREV_THREAD_PRIO = system.thread_priority();
    system.set_priority_class(high_priority_class);
    system.set_thread_priority(highest_thread_priority);
    state.TIMER_RESOLUTION_ENABLED = true;
    return fmt::format("系統計時器解析度已設定為 {}ms，並提升進程/執行緒優先級。", shown);
}

std::string restore_timer(System& system, TimerState& state, const Number& resolution_ms) {
    if (!state.TIMER_RESOLUTION_ENABLED) return "系統計時器解析度已還原。";

    release_resolution(system, resolution_ms);
    system.end_timer_period(timer_period_ms);
    system.set_thread_priority(state.PREV_THREAD_PRIO.value_or(normal_thread_priority));
    system.set_priority_class(state.PREV_PROC_CLASS.value_or(normal_priority_class));
    state.TIMER_RESOLUTION_ENABLED = false;
    return "系統計時器解析度與優先級已還原。";
}

}  // namespace

ResultPair set_timer_resolution(Machine& machine, bool enable, Number resolution_ms) {
    return guarded("設定系統計時器解析度失敗：", [&] {
        const auto state = machine.timer.lock();
        return enable ? raise_timer(machine, *state, resolution_ms)
                      : restore_timer(machine.system, *state, resolution_ms);
    });
}

}  // namespace kestrova
