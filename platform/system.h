#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

/// A lock that the program's own processes take in turn. The system frees it when its holder ends, killed or not.
class FileLock {
public:
    virtual ~FileLock() = default;
};

/// Whether bytes that were read are those that the caller expects; nothing stands for a missing file.
using ExpectedBytes = std::function<bool(const std::optional<std::string>&)>;

/// The calls into Windows that are neither registry nor child process. One that cannot be made throws SystemError.
class System {
public:
    virtual ~System() = default;

    /// Nothing when the shell does not know the folder.
    virtual std::optional<std::string> special_folder(int csidl) = 0;
    /// The user's locale, such as "zh_TW" or "zh-TW".
    virtual std::string locale() = 0;
    virtual void add_font(const std::string& file, std::uint32_t flags) = 0;
    /// Tells the shell that file associations and icons have changed.
    virtual void notify_shell() = 0;
    /// Writes the bytes to a file that this process has named for itself, in place of any file of that name. Its
    /// creation is refused as long as a scanner or another process will not let it be opened.
    virtual void create_file(const std::string& file, std::string_view bytes) = 0;
    /// Flushes `source` to the disk and renames it over `target` in one step.
    virtual void replace_file(const std::string& source, const std::string& target) = 0;
    /// As `replace_file`, for a `target` that does not exist yet: one that does is left as it is, and the call throws.
    virtual void move_without_replacing(const std::string& source, const std::string& target) = 0;
    /// The bytes of a file that other processes may read, write, rename or delete meanwhile, as they do with the
    /// settings. Nothing when neither it nor its folder exists; a file that is there and cannot be read throws.
    virtual std::optional<std::string> read_shared(const std::string& file) = 0;
    /// As `read_shared`, for a file that no other process has open for writing: while one has, as an editor that saves
    /// in place, the read is refused with a sharing violation, and so it is where such a writer changed the file
    /// while it was read. Bytes that `expected` accepts (nothing stands for a missing file) need no further look for
    /// a writer, which off Windows is costly: the caller takes them as they are whoever writes.
    virtual std::optional<std::string> read_unless_being_written(const std::string& file,
                                                                 const ExpectedBytes& expected = {}) = 0;
    /// Takes the lock of `file`, made when it is missing, for as long as the answer lives. While another holder has it,
    /// the call waits for it, up to `patience` in all, and then throws a refusal with Windows' code of a lock
    /// violation; a refused open of the file is tried again within the same patience. Only the program's own processes
    /// honour it; the file's bytes mean nothing. It is opened for reading only, never through a link, and it is the
    /// file that the name holds once the lock is taken, though another program deleted it meanwhile. Anything but a
    /// plain file at its name throws.
    virtual std::unique_ptr<FileLock> lock_file(const std::string& file, std::chrono::milliseconds patience) = 0;
    /// Whether the path itself is a symbolic link or a junction. False for one that does not exist.
    virtual bool is_link(const std::string& path) = 0;

    virtual bool is_admin() = 0;
    /// Asks the shell to start a program as administrator. A declined prompt is no error.
    virtual void start_elevated(const std::string& program, const std::vector<std::string>& arguments) = 0;

    /// The timer requests answer whether Windows granted them.
    virtual bool begin_timer_period(std::uint32_t milliseconds) = 0;
    virtual void end_timer_period(std::uint32_t milliseconds) = 0;
    virtual bool request_timer_resolution(std::uint32_t hundreds_of_ns, bool set) = 0;

    /// Of this process and of the calling thread. A refused change is no error.
    virtual std::uint32_t priority_class() = 0;
    virtual void set_priority_class(std::uint32_t priority_class) = 0;
    virtual int thread_priority() = 0;
    virtual void set_thread_priority(int priority) = 0;

    virtual std::uint32_t process_id() = 0;
    /// The id of this process as the other writers of its files see it, and whether a process of such an id runs.
    /// On Windows the same as `process_id`, which the simulated PC makes up, though its files are on a real disk.
    virtual std::uint32_t real_process_id() = 0;
    virtual bool real_process_runs(std::uint32_t id) = 0;
    /// Whether the process of that id that runs now started after `file` was last written, by more than the clocks of
    /// the two blur: then another process of that id wrote it, as after a restart that hands out the same ids again.
    /// False where either time is not known.
    virtual bool real_process_started_after(std::uint32_t id, const std::string& file) = 0;
    virtual std::uint32_t processor_count() = 0;

    /// The host's IPv4 addresses in the resolver's order, repeats included.
    virtual std::vector<std::string> resolve_ipv4(const std::string& host) = 0;

    /// A monotonic clock.
    virtual std::chrono::duration<double> now() = 0;
    virtual void wait(std::chrono::milliseconds duration) = 0;
    /// Waits between tries of a file that another process holds. The files are on a real disk, so this takes real
    /// time on the simulated PC too.
    virtual void pause_for_file(std::chrono::milliseconds duration) = 0;
};

}  // namespace kestrova
