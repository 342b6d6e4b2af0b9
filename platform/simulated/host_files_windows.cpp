/*
 * Asks the host's real disk, through the Windows layer and the standard filesystem library,
 * whether a file is being written and which version it has, and locks files there.
 */
#include "platform/error.h"
#include "platform/host_paths.h"
#include "platform/simulated/host_files.h"
#include "platform/windows/system.h"

namespace kestrova::simulated {

bool host_file_has_writer(const std::filesystem::path& file) {
    try {
        windows::System().read_unless_being_written(to_text(file));
        return false;
    } catch (const SystemError& error) {
        // Any other SystemError also means false, so false does not prove that the file could be
        // read.
        return error.kind() == SystemError::Kind::refused;
    }
}

std::optional<HostFileVersion> host_file_version(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    // The time is a raw tick count of the file clock, fit for comparing versions.
    return HostFileVersion{.size = size, .written = written.time_since_epoch().count()};
}

std::unique_ptr<FileLock> host_lock_file(kestrova::System& system, const std::filesystem::path& file,
                                         std::chrono::milliseconds patience) {
    return windows::lock_file(system, to_text(file), patience);
}

}  // namespace kestrova::simulated
