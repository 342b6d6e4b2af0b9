#pragma once

#include <cstddef>

#include "server/backend.h"

namespace kestrova::server {

/// No page sends a body this large: the settings that it may post take a few kilobytes.
inline constexpr std::size_t max_body_bytes = std::size_t{1024} * 1024;

/// Answers a body larger than `max_body_bytes` with 413, and one nested deeper than the settings may be with 400,
/// before a handler reads it. Runs after the origin check.
void limit_bodies(const Backend& backend, const py::object& app);

}  // namespace kestrova::server
