#pragma once

#include <functional>
#include <map>
#include <set>

#include "platform/error.h"
#include "platform/synchronized.h"
#include "platform/system.h"

namespace kestrova::simulated {

/// Answers from its state and records what it is asked. Waits take no time, but move the clock; only its pauses between
/// tries of a file take real time too, since its files are on the real disk.
class System final : public kestrova::System {
public:
    struct State {
        std::map<int, std::string> special_folders{{23, R"(C:\ProgramData\Microsoft\Windows\Start Menu\Programs)"},
                                                   {25, R"(C:\Users\Public\Desktop)"}};
        std::string locale = "en_US";
        bool admin = true;
        bool grants_timer_period = true;
        bool grants_timer_resolution = true;
        std::uint32_t priority_class = 32;
        int thread_priority = 0;
        std::uint32_t process_id = 4242;
        std::uint32_t processor_count = 8;
        /// An address resolves to itself, and any other name that is not listed does not resolve.
        std::map<std::string, std::vector<std::string>> hosts{{"localhost", {"127.0.0.1"}}};
        std::chrono::duration<double> clock{0};
        /// Whether real time moves the clock too.
        bool clock_runs = false;

        /// How many of the coming reads of a file, creations of one and renames over one are refused, as Windows
        /// refuses them while another process, or a scanner, has the file open.
        int refused_reads = 0;
        int refused_creations = 0;
        int refused_replaces = 0;

        /// How long another process of the program keeps the lock that `lock_file` takes, from the next such call on:
        /// the call waits for it on the clock, and throws the lock's refusal when that is longer than its patience.
        std::chrono::duration<double> lock_held_for{0};

        /// Called before each read of a file: as another program that changes the file between two reads of it.
        std::function<void()> before_read;

        /// Names of the operations that throw, such as "notify_shell".
        std::set<std::string> broken;
        /// Each call that has an effect, with its arguments behind blanks: "begin_timer_period 1", "wait 500".
        std::vector<std::string> journal;
    };

    Synchronized<State> state;

    std::vector<std::string> journal() const { return state.lock()->journal; }

    std::optional<std::string> special_folder(int csidl) override;
    std::string locale() override;
    void add_font(const std::string& file, std::uint32_t flags) override;
    void notify_shell() override;
    /// These four work on the real disk, and give the ids of the host's real processes.
    void create_file(const std::string& file, std::string_view bytes) override;
    void replace_file(const std::string& source, const std::string& target) override;
    void move_without_replacing(const std::string& source, const std::string& target) override;
    /// A folder is refused, as Windows refuses to open one as a file.
    std::optional<std::string> read_shared(const std::string& file) override;
    /// `read_shared`, and refused as well while a process of the host has the file open for writing, as far as the host
    /// shows it (see `host_file_has_writer`), or where the file changed while it was read.
    std::optional<std::string> read_unless_being_written(const std::string& file,
                                                         const ExpectedBytes& expected = {}) override;
    std::unique_ptr<FileLock> lock_file(const std::string& file, std::chrono::milliseconds patience) override;
    bool is_link(const std::string& path) override;
    std::uint32_t real_process_id() override;
    bool real_process_runs(std::uint32_t id) override;
    bool real_process_started_after(std::uint32_t id, const std::string& file) override;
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
    std::uint32_t processor_count() override;
    std::vector<std::string> resolve_ipv4(const std::string& host) override;
    std::chrono::duration<double> now() override;
    void wait(std::chrono::milliseconds duration) override;
    /// Recorded as a wait. It sleeps, and moves the clock as far unless real time moves it anyway.
    void pause_for_file(std::chrono::milliseconds duration) override;

private:
    void check(const std::string& operation);
    /// What comes before each read of a file: `before_read`, and a refusal while `refused_reads` lasts.
    void before_reading();
    /// Throws `refusal` while `refusals` is above zero, and counts it down.
    void check_held(int State::*refusals, const SystemError& refusal);
    void record(const std::string& operation, const std::string& arguments = {});
};

}  // namespace kestrova::simulated
