#pragma once

// Measurements of the connection's quality. Each blocks until it has ended and gives an object in which null stands
// for a figure that was not obtained. A measurement that fails is reported, not thrown.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/foundation/machine.h"
#include "core/foundation/settings.h"
#include "platform/probe_clients.h"

namespace kestrova {

// For callers that leave an argument out. The default host is `public_game_server`.

/// Echo requests, or status requests, of one latency measurement.
inline constexpr std::int64_t default_probe_count = 5;
inline constexpr std::int64_t default_ping_timeout_ms = 5000;

/// ICMP echo times: "avg_ms", "jitter_ms", "samples", and "raw" or "error".
Json _measure_ping(Machine& machine, const std::string& host, std::int64_t count, std::int64_t timeout_ms);

/// Seconds.
inline constexpr double default_status_timeout = 5.0;

/// The latency of a game server's status request, each given `timeout` seconds, or of ICMP echoes when the client is
/// null: "avg_ms", "jitter_ms", "loss_pct", "samples", "successful", "total", "protocol", and "description" or "error".
/// Without a client, throws std::out_of_range for a timeout whose milliseconds fit no integer.
Json measure_game_latency(Machine& machine, GameStatusClient* client, const std::string& host, std::int64_t count,
                          double timeout);

/// Seconds.
inline constexpr std::int64_t default_download_timeout = 15;
inline constexpr std::string_view default_download_url = "https://speed.cloudflare.com/__down?bytes=10000000";

/// A timed download: "down_mbps", "bytes" and "elapsed" or else "error", and "url".
Json _measure_download_speed(Machine& machine, DownloadClient& client, const std::string& url, std::int64_t timeout);

inline constexpr std::int64_t default_profile_count = 10;

/// Idle latency, bandwidth, and the latency after that load. Either client may be null; a typical figure stands
/// wherever no measurement replaces it.
Json measure_network_profile(Machine& machine, GameStatusClient* game_status, SpeedTestClient* speed_test,
                             const std::string& host, std::int64_t count);

}  // namespace kestrova
