// Times the recommended profile with its refresh, and then the same commands started and waited for with nothing around
// them. Prints the two times in seconds. For a Wine prefix with the stand-in tools only.

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/plans/profiles.h"
#include "core/plans/refresh.h"
#include "platform/simulated/tools.h"
#include "platform/windows/command_line.h"
#include "platform/windows/handles.h"
#include "platform/windows/pc.h"
#include "platform/windows/text.h"

using namespace kestrova;

namespace {

struct RecordedCommands final : Commands {
    CommandResult run(const Words& words, TimeLimit limit) override {
        lines.push_back(windows::widen(windows::command_line(words)));
        return real.run(words, limit);
    }
    void start(const Launch& launch) override { real.start(launch); }
    std::string decode(std::string_view bytes) override { return real.decode(bytes); }

    windows::Commands real;
    std::vector<std::wstring> lines;
};

void apply_profile(Machine& machine) {
    const simulated::Adapter& adapter = simulated::wired_adapter;
    const auto errors = _apply_settings(machine, apply_profile_recommended(adapter.guid));
    if (!errors.empty()) throw std::runtime_error(errors.front());
    const ResultPair refresh = use_settings_now(machine, adapter.guid, adapter.description);
    if (!refresh.success) throw std::runtime_error(refresh.msg);
}

void run_bare(std::wstring& line) {
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION created{};
    windows::check(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                  &startup, &created));
    const windows::KernelHandle thread(created.hThread);
    const windows::KernelHandle process(created.hProcess);
    WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace

int main() {
    windows::Pc pc;
    if (!open_if_present(pc.registry, keys::tcpip_interface(simulated::wired_adapter.guid), Access::read)) {
        fmt::print(stderr, "This is not the simulated PC, so nothing was tuned.\n");
        return 1;
    }
    RecordedCommands commands;
    Machine machine{pc.registry, commands, pc.system, pc.environment, pc.console};
    const auto begun = pc.system.now();
    apply_profile(machine);
    const auto applied = pc.system.now();
    for (std::wstring& line : commands.lines) {
        run_bare(line);
    }
    fmt::print("{} {}\n", (applied - begun).count(), (pc.system.now() - applied).count());
}
