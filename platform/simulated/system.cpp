/*
 * Answers system calls from a locked state, while file and process calls go through to the host.
 * Calls with a simulated effect pass through `record`, which writes them to the journal; `check`
 * stops an operation that is listed as broken. File reads, creations and replacements then use up
 * a planned refusal, if one is left, before they touch the disk. The private helpers take the
 * state's lock themselves, so their callers hold no lock when they call them.
 */
#include "platform/simulated/system.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/simulated/errors.h"
#include "platform/simulated/host_files.h"
#include "platform/simulated/host_process.h"
#include "platform/strings.h"

namespace kestrova::simulated {

void System::check(const std::string& operation) {
    if (state.lock()->broken.contains(operation)) {
        throw SystemError(SystemError::Kind::missing, 127, "The specified procedure could not be found.");
    }
}

void System::record(const std::string& operation, const std::string& arguments) {
    // Checking first means that a broken operation throws without leaving a journal entry.
    check(operation);
    state.lock()->journal.push_back(arguments.empty() ? operation : operation + ' ' + arguments);
}

std::optional<std::string> System::special_folder(int csidl) {
    check("special_folder");
    const auto locked = state.lock();
    const auto found = locked->special_folders.find(csidl);
    if (found == locked->special_folders.end()) return std::nullopt;
    return found->second;
}

std::string System::locale() {
    check("locale");
    return state.lock()->locale;
}

void System::add_font(const std::string& file, std::uint32_t flags) {
    record("add_font", fmt::format("{} {}", file, flags));
}

void System::notify_shell() {
    record("notify_shell");
}

// The member pointer picks the counter. With `refused_reads` at 2, two reads throw and leave 1 and
// then 0, and the third goes through. Testing and counting down under one lock keeps two threads
// from spending the same refusal.
void System::check_held(int State::*refusals, const SystemError& refusal) {
    const auto locked = state.lock();
    int& left = (*locked).*refusals;
    if (left <= 0) return;
    --left;
    throw refusal;
}

void System::create_file(const std::string& file, std::string_view bytes) {
    check("create_file");
    // A scanner's refusal reaches the program as a denied access.
    check_held(&State::refused_creations, access_denied());
    on_host_disk([&] { write_file(file, bytes); });
}

void System::replace_file(const std::string& source, const std::string& target) {
    check("replace_file");
    check_held(&State::refused_replaces, sharing_violation());
    on_host_disk([&] { std::filesystem::rename(to_path(source), to_path(target)); });
}

void System::move_without_replacing(const std::string& source, const std::string& target) {
    check("move_without_replacing");
    // A second link fails where the name is taken, which a rename would replace.
    on_host_disk([&] {
        // Linking comes before removing, so a failure in between leaves the file under both names
        // rather than under none.
        std::filesystem::create_hard_link(to_path(source), to_path(target));
        std::filesystem::remove(to_path(source));
    });
}

namespace {

std::optional<std::string> read_host_file(const std::string& file) {
    std::error_code error;
    // With the error code, a missing file does not throw here and can be told apart as an empty
    // result. Any other trouble with the status is left for the read itself to meet.
    const std::filesystem::file_status status = std::filesystem::status(to_path(file), error);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (std::filesystem::is_directory(status)) throw access_denied();
    return on_host_disk([&] { return read_file(file); });
}

}  // namespace

void System::before_reading() {
    // The callback is copied out so that the lock is released before it runs, which lets it use
    // the state itself. As the refusals are looked at afterwards, it can also set `refused_reads`
    // for this very read.
    const std::function<void()> before_read = state.lock()->before_read;
    if (before_read) before_read();
    check_held(&State::refused_reads, sharing_violation());
}

std::optional<std::string> System::read_shared(const std::string& file) {
    check("read_shared");
    before_reading();
    return read_host_file(file);
}

std::optional<std::string> System::read_unless_being_written(const std::string& file, const ExpectedBytes& expected) {
    check("read_shared");
    before_reading();
    // As Windows refuses an open without write sharing while another handle may write. The host tells of writers
    // only by a look at every process, which takes a while: a writer that started or ended meanwhile, as an editor
    // that saves in place again and again, changed the file's size or time between the first look at it and the last.
    const std::optional<HostFileVersion> before = host_file_version(to_path(file));
    std::optional<std::string> bytes = read_host_file(file);
    // Where the caller recognizes the bytes and the file's version is the same on both sides of
    // the read, the slow look at every process is skipped.
    if (expected && expected(bytes) && host_file_version(to_path(file)) == before) return bytes;
    // The version is compared again after the search for writers, so a writer that closed the file
    // just before the search still shows by its change.
    if (host_file_has_writer(to_path(file)) || host_file_version(to_path(file)) != before) throw sharing_violation();
    return bytes;
}

std::unique_ptr<FileLock> System::lock_file(const std::string& file, std::chrono::milliseconds patience) {
    check("lock_file");
    {
        const auto locked = state.lock();
        // Taking the time and leaving zero makes it count for one call. Held for 3 s with a
        // patience of 500 ms, the clock moves 0.5 s and the call throws; held for 0.2 s, it moves
        // 0.2 s and goes on to the host's lock. The block ends before that real wait, so the state
        // is not locked during it.
        const auto held = std::exchange(locked->lock_held_for, std::chrono::duration<double>(0));
        if (held > patience) {
            locked->clock += patience;
            throw lock_violation();
        }
        locked->clock += held;
    }
    // Another process of the host holds it: the wait for it is real.
    return host_lock_file(*this, to_path(file), patience);
}

bool System::is_link(const std::string& path) {
    check("is_link");
    return std::filesystem::is_symlink(to_path(path));
}

std::uint32_t System::real_process_id() {
    return host_process_id();
}

bool System::real_process_runs(std::uint32_t id) {
    check("real_process_runs");
    return host_process_runs(id);
}

bool System::real_process_started_after(std::uint32_t id, const std::string& file) {
    check("real_process_started_after");
    return host_process_started_after(id, to_path(file));
}

bool System::is_admin() {
    check("is_admin");
    return state.lock()->admin;
}

void System::start_elevated(const std::string& program, const std::vector<std::string>& arguments) {
    record("start_elevated", arguments.empty() ? program : program + ' ' + join(arguments, " "));
}

bool System::begin_timer_period(std::uint32_t milliseconds) {
    // The request is in the journal whether or not it is granted.
    record("begin_timer_period", std::to_string(milliseconds));
    return state.lock()->grants_timer_period;
}

void System::end_timer_period(std::uint32_t milliseconds) {
    record("end_timer_period", std::to_string(milliseconds));
}

bool System::request_timer_resolution(std::uint32_t hundreds_of_ns, bool set) {
    record("request_timer_resolution", fmt::format("{} {}", hundreds_of_ns, set));
    return state.lock()->grants_timer_resolution;
}

std::uint32_t System::priority_class() {
    check("priority_class");
    return state.lock()->priority_class;
}

void System::set_priority_class(std::uint32_t priority_class) {
    record("set_priority_class", std::to_string(priority_class));
    state.lock()->priority_class = priority_class;
}

int System::thread_priority() {
    check("thread_priority");
    return state.lock()->thread_priority;
}

void System::set_thread_priority(int priority) {
    record("set_thread_priority", std::to_string(priority));
    state.lock()->thread_priority = priority;
}

std::uint32_t System::process_id() {
    return state.lock()->process_id;
}

std::uint32_t System::processor_count() {
    check("processor_count");
    return state.lock()->processor_count;
}

std::vector<std::string> System::resolve_ipv4(const std::string& host) {
    const auto locked = state.lock();
    if (const auto found = locked->hosts.find(host); found != locked->hosts.end()) return found->second;
    const std::vector<std::string> octets = split(host, ".");
    if (octets.size() == 4 && std::ranges::all_of(octets, is_digits)) return {host};
    throw SystemError(SystemError::Kind::other, 11001, "No such host is known.");
}

std::chrono::duration<double> System::now() {
    const auto locked = state.lock();
    if (!locked->clock_runs) return locked->clock;
    // The steady clock counts from an arbitrary start, so just the difference between two results
    // has a meaning. Waits still add to it: two calls one real second apart, with a `wait` of 500
    // ms between them, differ by 1.5 s.
    return locked->clock + std::chrono::steady_clock::now().time_since_epoch();
}

void System::wait(std::chrono::milliseconds duration) {
    record("wait", std::to_string(duration.count()));
    state.lock()->clock += duration;
}

void System::pause_for_file(std::chrono::milliseconds duration) {
    record("wait", std::to_string(duration.count()));
    // No lock is held during the sleep, so other threads can use the state meanwhile.
    std::this_thread::sleep_for(duration);
    const auto locked = state.lock();
    // A running clock already contains the time slept, and adding it here would count it twice.
    if (!locked->clock_runs) locked->clock += duration;
}

}  // namespace kestrova::simulated
