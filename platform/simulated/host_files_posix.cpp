#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/lock_wait.h"
#include "platform/simulated/errors.h"
#include "platform/simulated/host_files.h"

namespace kestrova::simulated {
namespace {

/// `flock` belongs to the open file: each lock has a descriptor of its own, so that two in one process exclude each
/// other too.
class LockedFile final : public FileLock {
public:
    explicit LockedFile(int descriptor) : descriptor_(descriptor) {}
    ~LockedFile() override { close(descriptor_); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

private:
    int descriptor_;
};

/// Whether the descriptor of /proc/<id>/fdinfo/<n> was opened for writing.
bool opened_for_writing(const std::filesystem::path& info) {
    std::ifstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("flags:")) continue;
        try {
            return (std::stoul(line.substr(6), nullptr, 8) & O_ACCMODE) != O_RDONLY;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

}  // namespace

bool host_file_has_writer(const std::filesystem::path& file) {
    // Linux tells no process which others have a file open, except through /proc: each descriptor of each process
    // that this one may look into is compared with the file by its device and inode.
    struct stat target {};
    if (stat(file.c_str(), &target) != 0) return false;
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
        const std::string id = process->path().filename().string();
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        for (fs::directory_iterator descriptor(process->path() / "fd", unreadable); !unreadable && descriptor != end;
             descriptor.increment(unreadable)) {
            struct stat opened {};
            if (stat(descriptor->path().c_str(), &opened) != 0) continue;
            if (opened.st_dev != target.st_dev || opened.st_ino != target.st_ino) continue;
            if (opened_for_writing(process->path() / "fdinfo" / descriptor->path().filename())) return true;
        }
    }
    return false;
}

std::unique_ptr<FileLock> host_lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) throw_host_error(errno, file);
    auto lock = std::make_unique<LockedFile>(descriptor);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) throw_host_error(errno, file);
        // The wait blocks on the descriptor, which the waiting thread then owns.
        auto wait = [lock = std::move(lock), descriptor, file]() mutable -> std::unique_ptr<FileLock> {
            while (flock(descriptor, LOCK_EX) != 0) {
                if (errno != EINTR) throw_host_error(errno, file);
            }
            return std::move(lock);
        };
        return wait_for_lock(std::move(wait), patience, lock_violation());
    }
    return lock;
}

}  // namespace kestrova::simulated
