#pragma once

// Probe clients that answer as a test has scripted them, and record what they were asked.

#include <deque>
#include <optional>
#include <vector>

#include "platform/probe_clients.h"
#include "platform/system.h"

namespace kestrova::simulated {

/// In each client, an answer that is missing is a failure with this text.
inline constexpr const char* no_probe_answer = "no answer";

struct DownloadClient final : kestrova::DownloadClient {
    explicit DownloadClient(kestrova::System& clock) : system(clock) {}

    std::uint64_t fetch(const std::string& url, const std::string& user_agent, std::chrono::seconds limit) override;

    kestrova::System& system;
    std::optional<std::uint64_t> bytes;
    /// How far a download moves the system's clock.
    std::chrono::milliseconds duration{0};
    /// The address, the user agent and the limit of each request, with "|" between them.
    std::vector<std::string> journal;
};

struct GameStatusClient final : kestrova::GameStatusClient {
    std::unique_ptr<Server> lookup(const std::string& host) override;

    /// The only one that is found.
    std::string known_host = "game.example";
    /// One for each request to come.
    std::deque<std::optional<double>> latencies;
    /// Of the requests so far, in seconds.
    std::vector<double> limits;
};

struct SpeedTestClient final : kestrova::SpeedTestClient {
    Result download(int threads) override;

    std::optional<Result> result;
    int threads_asked = 0;
};

}  // namespace kestrova::simulated
