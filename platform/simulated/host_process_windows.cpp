#include "platform/simulated/host_process.h"
#include "platform/windows/system.h"

namespace kestrova::simulated {

std::uint32_t host_process_id() {
    return windows::System().process_id();
}

bool host_process_runs(std::uint32_t id) {
    return windows::process_runs(id);
}

}  // namespace kestrova::simulated
