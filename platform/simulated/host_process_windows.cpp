/*
 * Answers the questions about the host's processes by handing each one to the Windows layer, with
 * paths turned into text first.
 */
#include "platform/host_paths.h"
#include "platform/simulated/host_process.h"
#include "platform/windows/system.h"

namespace kestrova::simulated {

std::uint32_t host_process_id() {
    return windows::System().process_id();
}

bool host_process_runs(std::uint32_t id) {
    return windows::process_runs(id);
}

bool host_process_started_after(std::uint32_t id, const std::filesystem::path& file) {
    return windows::process_started_after(id, to_text(file));
}

}  // namespace kestrova::simulated
