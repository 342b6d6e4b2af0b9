#pragma once

// The simulated PC's files are on the real disk of its host, where its host's real processes write them.

#include <cstdint>
#include <filesystem>

namespace kestrova::simulated {

std::uint32_t host_process_id();
/// Whether a process of that id runs on the host.
bool host_process_runs(std::uint32_t id);
/// As `System::real_process_started_after`.
bool host_process_started_after(std::uint32_t id, const std::filesystem::path& file);

}  // namespace kestrova::simulated
