#pragma once

#include <functional>

#include "platform/system.h"

namespace kestrova::windows {

class System final : public kestrova::System {
public:
    std::optional<std::string> special_folder(int csidl) override;
    std::string locale() override;
    void add_font(const std::string& file, std::uint32_t flags) override;
    void notify_shell() override;
    void create_file(const std::string& file, std::string_view bytes) override;
    void replace_file(const std::string& source, const std::string& target) override;
    void move_without_replacing(const std::string& source, const std::string& target) override;
    std::optional<std::string> read_shared(const std::string& file) override;
    std::optional<std::string> read_unless_being_written(const std::string& file,
                                                         const ExpectedBytes& expected = {}) override;
    std::unique_ptr<FileLock> lock_file(const std::string& file, std::chrono::milliseconds patience) override;
    bool is_link(const std::string& path) override;
    bool is_admin() override;
    void start_elevated(const std::string& program, const std::vector<std::string>& arguments) override;
    bool begin_timer_period(std::uint32_t milliseconds) override;
    void end_timer_period(std::uint32_t milliseconds) override;
    bool request_timer_resolution(std::uint32_t hundreds_of_ns, bool set) override;
    std::uint32_t priority_class() override;
    void set_priority_class(std::uint32_t priority_class) override;
    int thread_priority() override;
    void set_thread_priority(int priority) override;
    std::uint32_t process_id() override;
    std::uint32_t real_process_id() override;
    bool real_process_runs(std::uint32_t id) override;
    bool real_process_started_after(std::uint32_t id, const std::string& file) override;
    std::uint32_t processor_count() override;
    std::vector<std::string> resolve_ipv4(const std::string& host) override;
    std::chrono::duration<double> now() override;
    void wait(std::chrono::milliseconds duration) override;
    void pause_for_file(std::chrono::milliseconds duration) override;
};

/// The lock of `System::lock_file`: `LockFileEx` on a handle of its own, which Windows releases with the handle, also
/// when the process is ended. `system` pauses between the tries of a refused open.
std::unique_ptr<FileLock> lock_file(kestrova::System& system, const std::string& file,
                                    std::chrono::milliseconds patience);

/// All that an open file holds, from its start. While another process writes it, so that its size is no longer what
/// was read, it is read again, three times in all. `after_read` runs after each read, before the size is asked.
/// The handle is a HANDLE, which this header does not name, so that it can be included before <winsock2.h>.
std::string read_whole(void* file, const std::function<void()>& after_read = {});

/// Whether a process of that id runs. One that is there but refuses to be opened counts as running.
bool process_runs(std::uint32_t id);
/// As `System::real_process_started_after`.
bool process_started_after(std::uint32_t id, const std::string& file);

}  // namespace kestrova::windows
