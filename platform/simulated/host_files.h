#pragma once

// What the host shows of its files: the simulated PC's files are on its real disk, where its real processes write them.

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/system.h"

namespace kestrova::simulated {

/// The lock of `System::lock_file` on the host's file, which the host frees when the process ends.
std::unique_ptr<FileLock> host_lock_file(const std::filesystem::path& file, std::chrono::milliseconds patience);

/// Whether a process of the host, this one included, has the file open for writing, as an editor that saves in place.
/// Only the processes whose open files this one may see count.
bool host_file_has_writer(const std::filesystem::path& file);

}  // namespace kestrova::simulated
