#include "platform/windows/program_search.h"

#include <array>

#include "platform/strings.h"
#include "platform/windows/buffers.h"
#include "platform/windows/environment.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

namespace fs = std::filesystem;

bool is_file(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// The same for every spelling of a folder's name, and through every link to it.
std::array<DWORD, 3> folder_identity(const fs::path& folder) {
    const KernelHandle opened =
        own(CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION file{};
    check(GetFileInformationByHandle(opened.get(), &file));
    return {file.dwVolumeSerialNumber, file.nFileIndexHigh, file.nFileIndexLow};
}

std::optional<fs::path> find_in_windows(const fs::path& file) {
    const fs::path system = system_folder();
    for (const fs::path& folder : {system, system.parent_path(), system / "wbem", system / "WindowsPowerShell\\v1.0"}) {
        if (is_file(folder / file)) return folder / file;
    }
    return std::nullopt;
}

std::optional<fs::path> find_on_path(const fs::path& file) {
    for (const std::string& entry : split(Environment().get("PATH").value_or(""), ";")) {
        const fs::path folder = widen(replace_all(entry, "\"", ""));
        // A relative entry leads into the working folder.
        if (!folder.is_absolute() || !is_file(folder / file)) continue;
        const auto identity = folder_identity(folder);
        if (identity == folder_identity(own_executable().parent_path()) || identity == folder_identity(".")) continue;
        return folder / file;
    }
    return std::nullopt;
}

}  // namespace

fs::path own_executable() {
    return fetch_text([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

fs::path system_folder() {
    return fetch_text(GetSystemDirectoryW);
}

fs::path find_program(std::string_view name) {
    fs::path file = widen_whole(name);
    if (file.has_parent_path()) return file;
    if (!file.has_extension()) file += ".exe";
    if (auto found = find_in_windows(file)) return *found;
    if (auto found = find_on_path(file)) return *found;
    throw_error(ERROR_FILE_NOT_FOUND);
}

}  // namespace kestrova::windows
