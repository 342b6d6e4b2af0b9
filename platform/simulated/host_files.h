#pragma once

// What the host shows of its files: the simulated PC's files are on its real disk, where its real processes write them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/system.h"

namespace kestrova::simulated {

/// The lock of `System::lock_file` on the host's file, which the host frees when the process ends. `system` pauses
/// between the tries of an open that the host refuses.
std::unique_ptr<FileLock> host_lock_file(kestrova::System& system, const std::filesystem::path& file,
                                         std::chrono::milliseconds patience);

/// Whether a process of the host, this one included, has the file open for writing, as an editor that saves in place.
/// Only the processes whose open files this one may see count.
bool host_file_has_writer(const std::filesystem::path& file);

/// What tells one version of a file on the host from another: which file has the name, its size, and the last times
/// that it was written and changed. A writer that truncates it or writes it moves them.
struct HostFileVersion {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t written = 0, changed = 0;
    bool operator==(const HostFileVersion&) const = default;
};
/// Nothing for a name that holds no file.
std::optional<HostFileVersion> host_file_version(const std::filesystem::path& file);

}  // namespace kestrova::simulated
