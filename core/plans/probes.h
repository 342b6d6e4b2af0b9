#pragma once

// Measurements of the connection's quality. Each blocks until it has ended and gives an object in which null stands
// for a figure that was not obtained. A measurement that fails is reported, not thrown.

#include <cstdint>
#include <string>

#include "core/foundation/machine.h"
#include "core/foundation/settings.h"
#include "platform/probe_clients.h"

namespace kestrova {

/// For callers that leave an argument out. The default host is `public_game_server`.
namespace probe_defaults {

inline constexpr std::int64_t count = 5;
inline constexpr std::int64_t profile_count = 10;
inline constexpr std::int64_t ping_timeout_ms = 5000;
inline constexpr double status_timeout = 5.0;
inline constexpr std::int64_t download_timeout = 15;
inline constexpr const char* download_url = "https://speed.cloudflare.com/__down?bytes=10000000";

}  // namespace probe_defaults

/// ICMP echo times: "avg_ms", "jitter_ms", "samples", and "raw" or "error".
Json _measure_ping(Machine& machine, const std::string& host, std::int64_t count, std::int64_t timeout_ms);

/// The latency of a game server's status request, each given `timeout` seconds, or of ICMP echoes when the client is
/// null: "avg_ms", "jitter_ms", "loss_pct", "samples", "successful", "total", "protocol", and "description" or "error".
/// Without a client, throws std::out_of_range for a timeout whose milliseconds fit no integer.
Json measure_game_latency(Machine& machine, GameStatusClient* client, const std::string& host, std::int64_t count,
                          double timeout);

/// A timed download: "down_mbps", "bytes" and "elapsed" or else "error", and "url".
Json _measure_download_speed(Machine& machine, DownloadClient& client, const std::string& url, std::int64_t timeout);

/// Idle latency, bandwidth, and the latency after that load. Either client may be null; a typical figure stands
/// wherever no measurement replaces it.
Json measure_network_profile(Machine& machine, GameStatusClient* game_status, SpeedTestClient* speed_test,
                             const std::string& host, std::int64_t count);

}  // namespace kestrova
