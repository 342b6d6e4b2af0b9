#pragma once

// The simulated PC's files are on the real disk of its host, where its host's real processes write them.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/system.h"

namespace kestrova::simulated {

std::uint32_t host_process_id();
/// Whether a process of that id runs on the host.
bool host_process_runs(std::uint32_t id);

/// The lock of `System::lock_file` on the host's file, which the host frees when the process ends.
std::unique_ptr<FileLock> host_lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience);

/// Whether a process of the host, this one included, has the file open for writing, as an editor that saves in place.
/// Only the processes whose open files this one may see count.
bool host_file_has_writer(const std::filesystem::path& file);

}  // namespace kestrova::simulated
