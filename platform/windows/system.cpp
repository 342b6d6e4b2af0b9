#include "platform/windows/system.h"

#include <winsock2.h>

#include <shellapi.h>
#include <shlobj.h>
#include <ws2tcpip.h>

#include <array>
#include <thread>

#include "platform/windows/elevation.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

bool call_timer_period(const char* function, std::uint32_t milliseconds) {
    return system_function<UINT WINAPI(UINT)>(L"winmm.dll", function)(milliseconds) == 0;
}

struct WinsockUse {
    WinsockUse() {
        WSADATA unused;
        check_status(WSAStartup(MAKEWORD(2, 2), &unused));
    }
    ~WinsockUse() { WSACleanup(); }
    WinsockUse(const WinsockUse&) = delete;
    WinsockUse& operator=(const WinsockUse&) = delete;
};

std::string address_text(const ADDRINFOW& entry) {
    std::array<wchar_t, INET_ADDRSTRLEN> text{};
    in_addr address = reinterpret_cast<const sockaddr_in*>(entry.ai_addr)->sin_addr;
    return narrow(check(InetNtopW(AF_INET, &address, text.data(), text.size())));
}

}  // namespace

std::optional<std::string> System::special_folder(int csidl) {
    std::array<wchar_t, MAX_PATH> path{};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path.data()) != S_OK) return std::nullopt;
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
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void System::replace_file(const std::filesystem::path& source, const std::filesystem::path& target) {
    KernelHandle file =
        own(CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    check(FlushFileBuffers(file.get()));
    file.reset();
    check(MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

bool System::is_link(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool System::is_admin() {
    return IsUserAnAdmin();
}

void System::start_elevated(const std::string& program, const std::vector<std::string>& arguments) {
    start_elevated_through(&ShellExecuteW, program, arguments);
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

std::uint32_t System::processor_count() {
    return check(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

std::vector<std::string> System::resolve_ipv4(const std::string& host) {
    const WinsockUse winsock;
    const ADDRINFOW hints{.ai_family = AF_INET};
    ADDRINFOW* found = nullptr;
    check_status(GetAddrInfoW(widen_whole(host).c_str(), nullptr, &hints, &found));
    const Owner<ADDRINFOW*, FreeAddrInfoW> owner(found);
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

}  // namespace kestrova::windows
