#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/simulated/host_process.h"

namespace kestrova::simulated {

std::uint32_t host_process_id() {
    return static_cast<std::uint32_t>(getpid());
}

bool host_process_runs(std::uint32_t id) {
    // 0 and the ids beyond those of processes would signal groups of processes.
    if (id == 0 || id > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) return false;
    // A process of another user is there too, though it may not be signalled.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

}  // namespace kestrova::simulated
