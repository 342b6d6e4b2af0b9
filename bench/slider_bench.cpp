// The engine's own share of applying the sliders, beside the cheapest child process that this machine can start.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/plans/sliders.h"
#include "platform/simulated/pc.h"

using namespace kestrova;

namespace {

void slider_steps(benchmark::State& state) {
    simulated::Pc pc;
    Machine machine{pc.registry, pc.commands, pc.system, pc.environment, pc.console};
    const std::string& guid = simulated::wired_adapter.guid;
    state.counters["steps"] = static_cast<double>(slider_plan(guid, 30, 70).size());
    for (auto _ : state) {
        if (const auto errors = apply_slider_settings(machine, guid, 30, 70); !errors.empty()) {
            state.SkipWithError(errors.front().c_str());
            break;
        }
        state.PauseTiming();
        pc.reset();
        state.ResumeTiming();
    }
}

void child_process(benchmark::State& state) {
    char program[] = "/bin/true";
    char* const words[] = {program, nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, words, environ) != 0 ||
            waitpid(child, nullptr, 0) != child) {
            state.SkipWithError("the child process did not run");
            break;
        }
    }
}

}  // namespace

BENCHMARK(slider_steps)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(child_process)->UseRealTime()->Unit(benchmark::kMillisecond);
