#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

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

bool host_process_started_after(std::uint32_t id, const std::filesystem::path& file) {
    // The process's start, in clock ticks since the boot, is the 22nd field of its stat line, counted from its name,
    // which stands in parentheses and may hold any character.
    std::ifstream status("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!std::getline(status, line)) return false;
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) return false;
    std::istringstream fields(line.substr(name_end + 1));
    std::string skipped;
    for (int field = 3; field < 22 && fields >> skipped; ++field) {
    }
    unsigned long long ticks = 0;
    const long per_second = sysconf(_SC_CLK_TCK);
    struct stat written {};
    timespec since_boot{};
    timespec wall{};
    if (!(fields >> ticks) || per_second <= 0 || stat(file.c_str(), &written) != 0 ||
        clock_gettime(CLOCK_BOOTTIME, &since_boot) != 0 || clock_gettime(CLOCK_REALTIME, &wall) != 0) {
        return false;
    }
    const auto seconds = [](const timespec& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    };
    const double started =
        seconds(wall) - (seconds(since_boot) - static_cast<double>(ticks) / static_cast<double>(per_second));
    // The start is known to a clock tick, and a file's time to a tick of the kernel's coarse clock.
    constexpr double blur = 1;
    return started > seconds(written.st_mtim) + blur;
}

}  // namespace kestrova::simulated
