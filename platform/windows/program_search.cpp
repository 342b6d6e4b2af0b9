#include "platform/windows/program_search.h"

#include <array>
#include <optional>

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/windows/buffers.h"
#include "platform/windows/environment.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

/// Whether the name ends in an extension, as "a.exe" does and neither "a" nor ".profile" does.
bool has_extension(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return dot != file.npos && dot > 0 && file != "..";
}

/// The same for every spelling of a folder's name, and through every link to it.
std::array<DWORD, 3> folder_identity(const std::string& folder) {
    const KernelHandle opened =
        own(CreateFileW(widen_whole(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION file{};
    check(GetFileInformationByHandle(opened.get(), &file));
    return {file.dwVolumeSerialNumber, file.nFileIndexHigh, file.nFileIndexLow};
}

std::optional<std::string> find_in_windows(const std::string& file) {
    const std::string system = system_folder();
    for (const std::string& folder :
         {system, parent_folder(system), join_path(system, "wbem"), join_path(system, "WindowsPowerShell\\v1.0")}) {
        std::string path = join_path(folder, file);
        if (is_file(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> find_on_path(const std::string& file) {
    for (const std::string& entry : split(Environment().get("PATH").value_or(""), ";")) {
        const std::string folder = replace_all(entry, "\"", "");
        // A relative entry leads into the working folder.
        std::string path = join_path(folder, file);
        if (!is_absolute_path(folder) || !is_file(path)) continue;
        const auto identity = folder_identity(folder);
        if (identity == folder_identity(parent_folder(own_executable())) || identity == folder_identity(".")) continue;
        return path;
    }
    return std::nullopt;
}

}  // namespace

std::string own_executable() {
    return narrow(fetch_text([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); }));
}

std::string system_folder() {
    return narrow(fetch_text(GetSystemDirectoryW));
}

std::string find_program(std::string_view name) {
    std::string file(without_nul(name));
    if (!parent_folder(file).empty()) return file;
    if (!has_extension(file)) file += ".exe";
    if (auto found = find_in_windows(file)) return *found;
    if (auto found = find_on_path(file)) return *found;
    throw_error(ERROR_FILE_NOT_FOUND);
}

}  // namespace kestrova::windows
