// The file operations of platform/files.h on the C++ library's file system, for the builds that run off Windows.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/file_streams.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"

namespace kestrova {

namespace fs = std::filesystem;

std::string join_path(std::string_view folder, std::string_view name) {
    return to_text(to_path(folder) / to_path(name));
}

std::string parent_folder(std::string_view path) {
    return to_text(to_path(path).parent_path());
}

std::string file_name(std::string_view path) {
    return to_text(to_path(path).filename());
}

bool is_absolute_path(std::string_view path) {
    try {
        return to_path(path).is_absolute();
    } catch (const std::exception&) {
        return false;
    }
}

std::FILE* open_stream(std::string_view path, const char* mode) {
    return std::fopen(std::string(without_nul(path)).c_str(), mode);
}

bool path_exists(std::string_view path) {
    try {
        return fs::exists(to_path(path));
    } catch (const std::exception&) {
        return false;
    }
}

bool is_same_file(std::string_view one, std::string_view other) {
    std::error_code ignored;
    return fs::equivalent(to_path(one), to_path(other), ignored);
}

namespace {

/// The status of the name, through links or of the name itself; nothing known for what cannot be looked at.
fs::file_status status_of(std::string_view path, bool of_link) {
    try {
        std::error_code ignored;
        return of_link ? fs::symlink_status(to_path(path), ignored) : fs::status(to_path(path), ignored);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

bool is_file(std::string_view path) {
    return fs::is_regular_file(status_of(path, false));
}

bool is_folder(std::string_view path) {
    return fs::is_directory(status_of(path, false));
}

bool is_plain_file(std::string_view path) {
    return fs::is_regular_file(status_of(path, true));
}

bool is_empty_folder(std::string_view folder) {
    try {
        std::error_code ignored;
        return fs::is_directory(to_path(folder), ignored) && fs::is_empty(to_path(folder), ignored);
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> folder_names(std::string_view folder, std::error_code& error) {
    std::vector<std::string> names;
    try {
        for (fs::directory_iterator entry(to_path(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            names.push_back(to_text(entry->path().filename()));
        }
    } catch (const std::exception&) {
        error = std::make_error_code(std::errc::invalid_argument);
    }
    return names;
}

void create_folders(std::string_view folder) {
    fs::create_directories(to_path(folder));
}

bool remove_path(std::string_view path, std::error_code& error) {
    try {
        return fs::remove(to_path(path), error);
    } catch (const std::exception&) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
}

std::string absolute_path(std::string_view path) {
    return to_text(fs::absolute(to_path(path)));
}

std::string working_folder() {
    return to_text(fs::current_path());
}

void copy_write_time_and_permissions(std::string_view source, std::string_view target) {
    fs::last_write_time(to_path(target), fs::last_write_time(to_path(source)));
    fs::permissions(to_path(target), fs::status(to_path(source)).permissions());
}

}  // namespace kestrova
