#include "platform/simulated/host_files.h"
#include "platform/windows/system.h"

namespace kestrova::simulated {

bool host_file_has_writer(const std::filesystem::path& file) {
    try {
        windows::System().read_unless_being_written(file);
        return false;
    } catch (const SystemError& error) {
        return error.kind() == SystemError::Kind::refused;
    }
}

std::unique_ptr<FileLock> host_lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    return windows::lock_file(file, patience);
}

}  // namespace kestrova::simulated
