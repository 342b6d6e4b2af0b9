// The file operations of platform/files.h on the Win32 API. The program names its files by UTF-8 text and links none
// of the C++ library's file system, which would bring every locale facet with it.

#include <windows.h>

#include <optional>
#include <string>
#include <system_error>

#include "platform/file_streams.h"
#include "platform/files.h"
#include "platform/windows/buffers.h"
#include "platform/windows/errors.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova {
namespace {

using windows::widen_whole;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

/// "C:", or the server of "\\server\share"; empty for a path without one.
std::string_view root_name(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80) return path.substr(0, 2);
    if (path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2])) {
        return path.substr(0, path.find_first_of("\\/", 2));
    }
    return {};
}

/// The length of the root name with the separators that follow it.
std::size_t root_length(std::string_view path) {
    std::size_t length = root_name(path).size();
    while (length < path.size() && is_separator(path[length]))
        ++length;
    return length;
}

/// A failed operation, worded as the C++ library words its own, so that the texts are those of the other builds. The
/// system's text is the UTF-8 of its wide form, where the library's would be in the code page.
class FileError : public std::system_error {
public:
    FileError(std::string_view doing, std::string_view path, std::error_code code)
        : std::system_error(code),
          text_("filesystem error: " + std::string(doing) + ": " +
                (code.category() == std::system_category() ? windows::system_text(static_cast<DWORD>(code.value()))
                                                           : code.message()) +
                " [" + std::string(path) + "]") {}

    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

[[noreturn]] void throw_file_error(std::string_view doing, std::string_view path, DWORD code = GetLastError()) {
    throw FileError(doing, path, std::error_code(static_cast<int>(code), std::system_category()));
}

std::optional<std::wstring> wide_name(std::string_view path) {
    try {
        return widen_whole(path);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

/// Opened for none of its bytes, as it is, or through the link that the name is.
windows::KernelHandle open_for_attributes(const std::wstring& path, DWORD access, bool through_link) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (through_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE opened = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, flags, nullptr);
    return windows::KernelHandle(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
}

/// The attributes of what the name leads to, through a link; nothing for what is not there or cannot be looked at.
std::optional<DWORD> attributes(std::string_view path) {
    const std::optional<std::wstring> wide = wide_name(path);
    if (!wide) return std::nullopt;
    const DWORD own = GetFileAttributesW(wide->c_str());
    if (own == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    if (!(own & FILE_ATTRIBUTE_REPARSE_POINT)) return own;
    const windows::KernelHandle target = open_for_attributes(*wide, 0, true);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target || !GetFileInformationByHandle(target.get(), &information)) return std::nullopt;
    return information.dwFileAttributes;
}

std::optional<BY_HANDLE_FILE_INFORMATION> information_of(std::string_view path) {
    const std::optional<std::wstring> wide = wide_name(path);
    if (!wide) return std::nullopt;
    const windows::KernelHandle opened = open_for_attributes(*wide, 0, true);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!opened || !GetFileInformationByHandle(opened.get(), &information)) return std::nullopt;
    return information;
}

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};

/// Calls `found` with each name in the folder but "." and "..", until it answers false. Answers the error that ended
/// the listing, or zero.
template <class Found>
DWORD each_name(std::string_view folder, const Found& found) {
    // "*" alone would list the working folder.
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;
    const std::optional<std::wstring> wide = wide_name(join_path(folder, "*"));
    if (!wide) return ERROR_INVALID_NAME;
    WIN32_FIND_DATAW entry{};
    const HANDLE first = FindFirstFileExW(wide->c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                          FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty root has not even "." in it.
        return error == ERROR_FILE_NOT_FOUND && is_folder(folder) ? 0 : error;
    }
    const std::unique_ptr<void, FindCloser> search(first);
    do {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!found(windows::narrow(name))) return 0;
    } while (FindNextFileW(search.get(), &entry));
    const DWORD error = GetLastError();
    return error == ERROR_NO_MORE_FILES ? 0 : error;
}

}  // namespace

std::string join_path(std::string_view folder, std::string_view name) {
    const std::string_view name_root = root_name(name);
    const bool name_has_root_folder = root_length(name) > name_root.size();
    if (!name_root.empty() && (name_has_root_folder || name_root != root_name(folder))) return std::string(name);
    if (name_has_root_folder) return std::string(root_name(folder)) + std::string(name);
    std::string joined(folder);
    if (root_length(folder) < folder.size() && !is_separator(folder.back())) joined += '\\';
    return joined.append(name.substr(name_root.size()));
}

std::string parent_folder(std::string_view path) {
    const std::size_t root = root_length(path);
    if (root == path.size()) return std::string(path);
    std::size_t end = path.size();
    // Of "a\b\", the last component is the empty one after "b".
    if (!is_separator(path.back())) {
        const std::size_t separator = path.find_last_of("\\/");
        end = separator == path.npos || separator < root ? root : separator;
    }
    while (end > root && is_separator(path[end - 1]))
        --end;
    return std::string(path.substr(0, end));
}

std::string file_name(std::string_view path) {
    const std::size_t root = root_length(path);
    const std::size_t separator = path.find_last_of("\\/");
    const std::size_t start = separator == path.npos || separator < root ? root : separator + 1;
    return std::string(path.substr(start));
}

bool is_absolute_path(std::string_view path) {
    const std::size_t root = root_name(path).size();
    return root > 0 && root_length(path) > root;
}

std::FILE* open_stream(std::string_view path, const char* mode) {
    return _wfopen(widen_whole(path).c_str(), widen_whole(mode).c_str());
}

bool path_exists(std::string_view path) {
    return attributes(path).has_value();
}

bool is_same_file(std::string_view one, std::string_view other) {
    const auto first = information_of(one);
    const auto second = information_of(other);
    return first && second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
           first->nFileIndexHigh == second->nFileIndexHigh && first->nFileIndexLow == second->nFileIndexLow;
}

bool is_file(std::string_view path) {
    const std::optional<DWORD> found = attributes(path);
    return found && !(*found & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_folder(std::string_view path) {
    const std::optional<DWORD> found = attributes(path);
    return found && (*found & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_plain_file(std::string_view path) {
    const std::optional<std::wstring> wide = wide_name(path);
    if (!wide) return false;
    const DWORD own = GetFileAttributesW(wide->c_str());
    return own != INVALID_FILE_ATTRIBUTES && !(own & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool is_empty_folder(std::string_view folder) {
    if (!is_folder(folder)) return false;
    bool empty = true;
    const DWORD error = each_name(folder, [&empty](const std::string&) { return empty = false; });
    return error == 0 && empty;
}

std::vector<std::string> folder_names(std::string_view folder, std::error_code& error) {
    std::vector<std::string> names;
    const DWORD failure = each_name(folder, [&names](std::string name) {
        names.push_back(std::move(name));
        return true;
    });
    error = failure == 0 ? std::error_code() : std::error_code(static_cast<int>(failure), std::system_category());
    return names;
}

void create_folders(std::string_view folder) {
    constexpr std::string_view doing = "cannot create directories";
    if (folder.empty()) throw_file_error(doing, folder, ERROR_INVALID_NAME);
    // A NUL anywhere is refused before any folder above it is made.
    widen_whole(folder);
    std::vector<std::string> missing;
    for (std::string at(folder); !at.empty();) {
        // One look: a folder that another process makes between two looks would pass for something else in the way.
        const std::optional<DWORD> found = attributes(at);
        if (found && (*found & FILE_ATTRIBUTE_DIRECTORY)) break;
        if (found) throw FileError(doing, folder, std::make_error_code(std::errc::not_a_directory));
        missing.push_back(at);
        std::string parent = parent_folder(at);
        if (parent == at) break;
        at = std::move(parent);
    }
    for (auto each = missing.rbegin(); each != missing.rend(); ++each) {
        if (CreateDirectoryW(widen_whole(*each).c_str(), nullptr)) continue;
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS && is_folder(*each)) continue;
        throw_file_error(doing, folder, error);
    }
}

bool remove_path(std::string_view path, std::error_code& error) {
    error.clear();
    const std::optional<std::wstring> wide = wide_name(path);
    if (!wide) {
        error = std::error_code(ERROR_INVALID_NAME, std::system_category());
        return false;
    }
    const DWORD own = GetFileAttributesW(wide->c_str());
    if (own == INVALID_FILE_ATTRIBUTES) {
        const DWORD failure = GetLastError();
        if (failure != ERROR_FILE_NOT_FOUND && failure != ERROR_PATH_NOT_FOUND) {
            error = std::error_code(static_cast<int>(failure), std::system_category());
        }
        return false;
    }
    // A link to a folder goes as a folder does, and takes nothing of what it leads to with it.
    if (own & FILE_ATTRIBUTE_DIRECTORY ? RemoveDirectoryW(wide->c_str()) : DeleteFileW(wide->c_str())) return true;
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

std::string absolute_path(std::string_view path) {
    if (path.empty()) throw_file_error("cannot make an absolute path", path, ERROR_INVALID_NAME);
    const std::wstring wide = widen_whole(path);
    try {
        return windows::narrow(windows::fetch_text(
            [&wide](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); }));
    } catch (const SystemError& error) {
        throw_file_error("cannot make an absolute path", path, error.code());
    }
}

std::string working_folder() {
    return windows::narrow(
        windows::fetch_text([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }));
}

void copy_write_time_and_permissions(std::string_view source, std::string_view target) {
    const std::wstring from = widen_whole(source);
    const std::wstring to = widen_whole(target);
    FILETIME written{};
    {
        const windows::KernelHandle read = open_for_attributes(from, FILE_READ_ATTRIBUTES, true);
        if (!read || !GetFileTime(read.get(), nullptr, nullptr, &written)) {
            throw_file_error("cannot get file time", source);
        }
        const windows::KernelHandle write = open_for_attributes(to, FILE_WRITE_ATTRIBUTES, true);
        if (!write || !SetFileTime(write.get(), nullptr, nullptr, &written)) {
            throw_file_error("cannot set file time", target);
        }
    }
    const DWORD source_attributes = GetFileAttributesW(from.c_str());
    if (source_attributes == INVALID_FILE_ATTRIBUTES) throw_file_error("cannot get file attributes", source);
    const DWORD target_attributes = GetFileAttributesW(to.c_str());
    if (target_attributes == INVALID_FILE_ATTRIBUTES) throw_file_error("cannot get file attributes", target);
    // What SetFileAttributesW can set at all; of the source's, only whether it may be written.
    constexpr DWORD settable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                               FILE_ATTRIBUTE_TEMPORARY;
    const DWORD wanted =
        (target_attributes & settable & ~FILE_ATTRIBUTE_READONLY) | (source_attributes & FILE_ATTRIBUTE_READONLY);
    if (wanted == (target_attributes & settable)) return;
    if (!SetFileAttributesW(to.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted)) {
        throw_file_error("cannot set permissions", target);
    }
}

}  // namespace kestrova
