#include "platform/windows/system.h"

#include <winsock2.h>

#include <shellapi.h>
#include <shlobj.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/lock_wait.h"
#include "platform/windows/elevation.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

bool call_timer_period(const char* function, std::uint32_t milliseconds) {
    return system_function<UINT WINAPI(UINT)>(L"winmm.dll", function)(milliseconds) == 0;
}

/// Winsock is loaded only for a name to resolve, which few runs need.
template <class Function>
Function* winsock_function(const char* name) {
    return system_function<Function>(L"ws2_32.dll", name);
}

struct WinsockUse {
    WinsockUse() {
        WSADATA unused;
        check_status(winsock_function<decltype(WSAStartup)>("WSAStartup")(MAKEWORD(2, 2), &unused));
    }
    ~WinsockUse() { winsock_function<decltype(WSACleanup)>("WSACleanup")(); }
    WinsockUse(const WinsockUse&) = delete;
    WinsockUse& operator=(const WinsockUse&) = delete;
};

std::string address_text(const ADDRINFOW& entry) {
    std::array<wchar_t, INET_ADDRSTRLEN> text{};
    in_addr address = reinterpret_cast<const sockaddr_in*>(entry.ai_addr)->sin_addr;
    const auto to_text = winsock_function<decltype(InetNtopW)>("InetNtopW");
    return narrow(check(to_text(AF_INET, &address, text.data(), text.size())));
}

/// The shell's library is loaded at its first use: the window's start needs none of it.
template <class Function>
Function* shell_function(const char* name) {
    return system_function<Function>(L"shell32.dll", name);
}

void flush(const std::string& file) {
    const KernelHandle opened =
        own(CreateFileW(widen_whole(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    check(FlushFileBuffers(opened.get()));
}

std::string read_to_end(HANDLE file) {
    std::string bytes;
    std::array<char, 16384> block;
    DWORD read = 0;
    do {
        check(ReadFile(file, block.data(), block.size(), &read, nullptr));
        bytes.append(block.data(), read);
    } while (read != 0);
    return bytes;
}

}  // namespace

std::optional<std::string> System::special_folder(int csidl) {
    std::array<wchar_t, MAX_PATH> path{};
    const auto folder_path = shell_function<decltype(SHGetFolderPathW)>("SHGetFolderPathW");
    if (folder_path(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path.data()) != S_OK) return std::nullopt;
    return narrow(path.data());
}

std::string System::locale() {
    std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
    check(GetUserDefaultLocaleName(name.data(), LOCALE_NAME_MAX_LENGTH));
    return narrow(name.data());
}

void System::add_font(const std::string& file, std::uint32_t flags) {
    AddFontResourceExW(widen_whole(file).c_str(), flags, nullptr);
}

void System::notify_shell() {
    shell_function<decltype(SHChangeNotify)>("SHChangeNotify")(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void System::create_file(const std::string& file, std::string_view bytes) {
    const KernelHandle created = own(CreateFileW(widen_whole(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    while (!bytes.empty()) {
        const auto block = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        check(WriteFile(created.get(), bytes.data(), block, &written, nullptr));
        bytes.remove_prefix(written);
    }
}

void System::replace_file(const std::string& source, const std::string& target) {
    flush(source);
    check(MoveFileExW(widen_whole(source).c_str(), widen_whole(target).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

void System::move_without_replacing(const std::string& source, const std::string& target) {
    flush(source);
    check(MoveFileExW(widen_whole(source).c_str(), widen_whole(target).c_str(), MOVEFILE_WRITE_THROUGH));
}

namespace {

/// Nothing when neither the file nor its folder exists.
std::optional<std::string> read_sharing(const std::string& file, DWORD sharing) {
    const HANDLE opened = CreateFileW(widen_whole(file).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw_error(error);
    }
    const KernelHandle owner(opened);
    return read_whole(opened);
}

}  // namespace

std::string read_whole(void* file, const std::function<void()>& after_read) {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        bytes = read_to_end(file);
        if (after_read) after_read();
        LARGE_INTEGER size{};
        check(GetFileSizeEx(file, &size));
        if (std::cmp_equal(size.QuadPart, bytes.size())) break;
        check(SetFilePointerEx(file, {}, nullptr, FILE_BEGIN));
    }
    return bytes;
}

std::optional<std::string> System::read_shared(const std::string& file) {
    return read_sharing(file, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

std::optional<std::string> System::read_unless_being_written(const std::string& file, const ExpectedBytes&) {
    // Without write sharing, Windows refuses the open while another handle may write, and any open for writing while
    // the file is read: it needs no other look.
    return read_sharing(file, FILE_SHARE_READ | FILE_SHARE_DELETE);
}

namespace {

/// Unlocked before its handle is closed, as Windows asks.
class LockedFile final : public FileLock {
public:
    explicit LockedFile(KernelHandle file) : file_(std::move(file)) {}
    ~LockedFile() override {
        OVERLAPPED whole{};
        UnlockFileEx(file_.get(), 0, 1, 0, &whole);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    HANDLE handle() const { return file_.get(); }

private:
    KernelHandle file_;
};

/// Which file of which volume an open handle has.
std::optional<std::tuple<DWORD, DWORD, DWORD>> identity(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    return std::tuple{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

constexpr DWORD lock_file_flags = FILE_FLAG_OVERLAPPED | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

/// For reading only, which is all that a lock needs, and with no sharing of deletion: a program that deleted it while
/// this process holds it would let the next process lock a new file. A link is opened as itself, and so is a folder,
/// which both are refused; the file is made only where nothing is, which makes nothing where a link points.
std::unique_ptr<LockedFile> open_lock_file(const std::string& file) {
    constexpr DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    for (int round = 0;; ++round) {
        HANDLE opened = CreateFileW(widen_whole(file).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                    lock_file_flags, nullptr);
        if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
            opened = CreateFileW(widen_whole(file).c_str(), GENERIC_READ, sharing, nullptr, CREATE_NEW,
                                 lock_file_flags | FILE_ATTRIBUTE_NORMAL, nullptr);
            // Another process made it meanwhile. Where that repeats, a link that leads nowhere stands at the name,
            // which Wine follows.
            if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
                if (round < 2) continue;
                throw not_a_plain_lock_file();
            }
        }
        KernelHandle owner = own(opened);
        BY_HANDLE_FILE_INFORMATION information{};
        check(GetFileInformationByHandle(opened, &information));
        if ((information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            GetFileType(opened) != FILE_TYPE_DISK) {
            throw not_a_plain_lock_file();
        }
        return std::make_unique<LockedFile>(std::move(owner));
    }
}

/// Windows queues an overlapped lock that has to wait, and completes it once the lock is free. Wine answers that it
/// is pending and never completes it, though it takes a lock that is free at once.
bool queues_waiting_locks() {
    static const bool queues = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
    return queues;
}

/// Waits for the lock in Windows' queue of its waiters until the deadline, and leaves the queue then: nothing waits on
/// for a caller that has given up.
bool lock_until(const LockedFile& file, std::chrono::steady_clock::time_point deadline) {
    const KernelHandle event = own(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED whole{};
    whole.hEvent = event.get();
    if (!queues_waiting_locks()) {
        while (!LockFileEx(file.handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            if (GetLastError() != ERROR_LOCK_VIOLATION) throw_last_error();
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Sleep(1);
        }
        return true;
    }
    if (LockFileEx(file.handle(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) return true;
    if (GetLastError() != ERROR_IO_PENDING) throw_last_error();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const auto wait = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INFINITE - 1));
    if (WaitForSingleObject(event.get(), wait) != WAIT_OBJECT_0) CancelIoEx(file.handle(), &whole);
    // The lock may have been granted before the cancel came.
    DWORD unused = 0;
    if (GetOverlappedResult(file.handle(), &whole, &unused, TRUE)) return true;
    if (GetLastError() != ERROR_OPERATION_ABORTED) throw_last_error();
    return false;
}

/// Whether the name still holds the locked file, which another program may have deleted or replaced meanwhile: Wine
/// lets a program of the host delete it whatever the sharing.
bool still_named(const LockedFile& file, const std::string& name) {
    const HANDLE named =
        CreateFileW(widen_whole(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const KernelHandle owner(named);
    const auto locked = identity(file.handle());
    return locked && locked == identity(named);
}

}  // namespace

std::unique_ptr<FileLock> lock_file(kestrova::System& system, const std::string& file,
                                    std::chrono::milliseconds patience) {
    return lock_within(
        system, std::chrono::steady_clock::now() + patience, error_of(ERROR_LOCK_VIOLATION),
        [&] { return open_lock_file(file); },
        [&](const LockedFile& owner, std::chrono::steady_clock::time_point deadline) {
            return lock_until(owner, deadline);
        },
        [&](const LockedFile& owner) { return still_named(owner, file); });
}

std::unique_ptr<FileLock> System::lock_file(const std::string& file, std::chrono::milliseconds patience) {
    return windows::lock_file(*this, file, patience);
}

bool System::is_link(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen_whole(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool System::is_admin() {
    // As the shell answers it: whether the token holds the Administrators group enabled, which a token that UAC
    // filtered holds only for denying.
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    check(AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                   0, &administrators));
    const Owner<PSID, FreeSid> owner(administrators);
    BOOL member = FALSE;
    check(CheckTokenMembership(nullptr, administrators, &member));
    return member != FALSE;
}

void System::start_elevated(const std::string& program, const std::vector<std::string>& arguments) {
    start_elevated_through(shell_function<decltype(ShellExecuteW)>("ShellExecuteW"), program, arguments);
}

bool System::begin_timer_period(std::uint32_t milliseconds) {
    return call_timer_period("timeBeginPeriod", milliseconds);
}

void System::end_timer_period(std::uint32_t milliseconds) {
    call_timer_period("timeEndPeriod", milliseconds);
}

bool System::request_timer_resolution(std::uint32_t hundreds_of_ns, bool set) {
    const auto request = system_function<LONG NTAPI(ULONG, BOOLEAN, ULONG*)>(L"ntdll.dll", "NtSetTimerResolution");
    ULONG current = 0;
    return request(hundreds_of_ns, set, &current) >= 0;
}

std::uint32_t System::priority_class() {
    return check(GetPriorityClass(GetCurrentProcess()));
}

void System::set_priority_class(std::uint32_t priority_class) {
    SetPriorityClass(GetCurrentProcess(), priority_class);
}

int System::thread_priority() {
    const int priority = GetThreadPriority(GetCurrentThread());
    check(priority != THREAD_PRIORITY_ERROR_RETURN);
    return priority;
}

void System::set_thread_priority(int priority) {
    SetThreadPriority(GetCurrentThread(), priority);
}

std::uint32_t System::process_id() {
    return GetCurrentProcessId();
}

std::uint32_t System::real_process_id() {
    return GetCurrentProcessId();
}

bool System::real_process_runs(std::uint32_t id) {
    return process_runs(id);
}

bool System::real_process_started_after(std::uint32_t id, const std::string& file) {
    return process_started_after(id, file);
}

std::uint32_t System::processor_count() {
    return check(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

std::vector<std::string> System::resolve_ipv4(const std::string& host) {
    const WinsockUse winsock;
    const ADDRINFOW hints{.ai_family = AF_INET};
    ADDRINFOW* found = nullptr;
    check_status(
        winsock_function<decltype(GetAddrInfoW)>("GetAddrInfoW")(widen_whole(host).c_str(), nullptr, &hints, &found));
    const auto free_addresses = winsock_function<decltype(FreeAddrInfoW)>("FreeAddrInfoW");
    const std::unique_ptr<ADDRINFOW, decltype(free_addresses)> owner(found, free_addresses);
    std::vector<std::string> addresses;
    for (const ADDRINFOW* entry = found; entry != nullptr; entry = entry->ai_next) {
        addresses.push_back(address_text(*entry));
    }
    return addresses;
}

std::chrono::duration<double> System::now() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

void System::wait(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void System::pause_for_file(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

bool process_runs(std::uint32_t id) {
    // Windows gives ERROR_INVALID_PARAMETER for an id that no process has, and keeps an ended one while a handle to it
    // is open: then it is signalled.
    const HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (opened == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    const KernelHandle owner(opened);
    return WaitForSingleObject(opened, 0) == WAIT_TIMEOUT;
}

bool process_started_after(std::uint32_t id, const std::string& file) {
    const HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (opened == nullptr) return false;
    const KernelHandle owner(opened);
    FILETIME created{}, exited{}, kernel{}, user{};
    WIN32_FILE_ATTRIBUTE_DATA written{};
    if (!GetProcessTimes(opened, &created, &exited, &kernel, &user) ||
        !GetFileAttributesExW(widen_whole(file).c_str(), GetFileExInfoStandard, &written)) {
        return false;
    }
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // In 100 ns: a second.
    constexpr std::uint64_t blur = 10'000'000;
    return ticks(created) > ticks(written.ftLastWriteTime) + blur;
}

}  // namespace kestrova::windows
