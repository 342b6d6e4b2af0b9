#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/lock_wait.h"
#include "platform/simulated/errors.h"
#include "platform/simulated/host_files.h"

namespace kestrova::simulated {
namespace {

/// `flock` belongs to the open file, which a child forked meanwhile shares: the lock is freed before the descriptor
/// goes, or the child would keep it. Each lock has an open file of its own, so that two in one process exclude each
/// other too.
class LockedFile final : public FileLock {
public:
    explicit LockedFile(int descriptor) : descriptor_(descriptor) {}
    ~LockedFile() override {
        if (folder_ >= 0) release(folder_);
        release(descriptor_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int descriptor() const { return descriptor_; }
    /// The folder's descriptor, whose lock goes with the file's.
    void hold_folder(int folder) { folder_ = folder; }

private:
    static void release(int descriptor) {
        flock(descriptor, LOCK_UN);
        close(descriptor);
    }

    int descriptor_;
    int folder_ = -1;
};

/// For reading only, which is all that a lock needs, and never through a link: the folder is the player's, and the
/// program runs as administrator. Made where it is missing.
std::unique_ptr<LockedFile> open_lock_file(const std::filesystem::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == ELOOP || errno == EISDIR) throw not_a_plain_lock_file();
        throw_host_error(errno, file);
    }
    auto owner = std::make_unique<LockedFile>(descriptor);
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0) throw_host_error(errno, file);
    if (!S_ISREG(opened.st_mode)) throw not_a_plain_lock_file();
    return owner;
}

/// The signal that ends a thread's wait for a lock at its deadline. The program uses it for nothing else, and its
/// handler does nothing: without SA_RESTART, the blocked call gives EINTR.
int wake_signal() {
    static const int chosen = [] {
        const int signal = SIGRTMIN + 4;
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        if (sigaction(signal, &action, nullptr) != 0) throw_host_error(errno, {});
        return signal;
    }();
    return chosen;
}

/// Signals the calling thread at `deadline`, and every few milliseconds after it until it is dropped, since a signal
/// that comes just before the thread blocks would end no wait.
class Alarm {
public:
    explicit Alarm(std::chrono::steady_clock::time_point deadline) {
        const int signal = wake_signal();
        sigset_t wake{};
        sigemptyset(&wake);
        sigaddset(&wake, signal);
        pthread_sigmask(SIG_UNBLOCK, &wake, &mask_);
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = signal;
        event._sigev_un._tid = gettid();
        if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
            const int error = errno;
            pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
            throw_host_error(error, {});
        }
        // The steady clock is the monotonic one.
        const auto since_boot = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(since_boot.count() / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(since_boot.count() % 1'000'000'000);
        when.it_interval.tv_nsec = 5'000'000;
        if (timer_settime(timer_, TIMER_ABSTIME, &when, nullptr) != 0) {
            const int error = errno;
            disarm();
            throw_host_error(error, {});
        }
    }
    ~Alarm() { disarm(); }
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

private:
    void disarm() {
        timer_delete(timer_);
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }

    timer_t timer_{};
    sigset_t mask_{};
};

/// Waits in the host's queue of the lock's waiters until the deadline.
bool lock_until(int descriptor, const std::filesystem::path& name, std::chrono::steady_clock::time_point deadline) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) throw_host_error(errno, name);
    const Alarm alarm(deadline);
    while (flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) throw_host_error(errno, name);
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
    return true;
}

bool still_named(const LockedFile& file, const std::filesystem::path& name) {
    struct stat opened {};
    struct stat named {};
    return fstat(file.descriptor(), &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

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

std::optional<HostFileVersion> host_file_version(const std::filesystem::path& file) {
    struct stat found {};
    if (stat(file.c_str(), &found) != 0) return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return HostFileVersion{.device = found.st_dev,
                           .inode = found.st_ino,
                           .size = static_cast<std::uint64_t>(found.st_size),
                           .written = nanoseconds(found.st_mtim),
                           .changed = nanoseconds(found.st_ctim)};
}

std::unique_ptr<FileLock> host_lock_file(kestrova::System& system, const std::filesystem::path& file,
                                         std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::unique_ptr<LockedFile> locked = lock_within(
        system, deadline, lock_violation(), [&] { return open_lock_file(file); },
        [&](const LockedFile& owner, std::chrono::steady_clock::time_point until) {
            return lock_until(owner.descriptor(), file, until);
        },
        [&](const LockedFile& owner) { return still_named(owner, file); });
    // Another program may delete the lock file while it is held, and a process that comes then makes and locks a new
    // one. The folder cannot go while the settings are in it, so its lock is taken as well, always after the file's.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int opened = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) throw_host_error(errno, folder);
    locked->hold_folder(opened);
    if (!lock_until(opened, folder, deadline)) throw lock_violation();
    return locked;
}

}  // namespace kestrova::simulated
