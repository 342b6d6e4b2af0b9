/*
 * Replays the answers that a test has put into the clients' fields and notes each request there. A
 * missing answer becomes an exception, thrown after the request has been noted.
 */
#include "platform/simulated/probe_clients.h"

#include <stdexcept>

namespace kestrova::simulated {
namespace {

template <class T>
T scripted_answer(const std::optional<T>& answer) {
    if (!answer) throw std::runtime_error(no_probe_answer);
    return *answer;
}

// Works on the client's own queues through a reference, so the client must outlive it.
class ScriptedGameServer final : public GameStatusClient::Server {
public:
    explicit ScriptedGameServer(GameStatusClient& client) : client_(client) {}

    double latency_ms(std::chrono::duration<double> limit) override {
        client_.limits.push_back(limit.count());
        if (client_.latencies.empty()) throw std::runtime_error(no_probe_answer);
        const std::optional<double> latency = client_.latencies.front();
        // Removed even when the entry is empty: with {nothing, 20.0} queued, the first request
        // fails and the second returns 20.
        client_.latencies.pop_front();
        return scripted_answer(latency);
    }

private:
    GameStatusClient& client_;
};

}  // namespace

std::uint64_t DownloadClient::fetch(const std::string& url, const std::string& user_agent, std::chrono::seconds limit) {
    journal.push_back(url + '|' + user_agent + '|' + std::to_string(limit.count()));
    // The clock moves on even if the download then fails.
    system.wait(duration);
    return scripted_answer(bytes);
}

std::unique_ptr<GameStatusClient::Server> GameStatusClient::lookup(const std::string& host) {
    if (host != known_host) throw std::runtime_error(no_probe_answer);
    return std::make_unique<ScriptedGameServer>(*this);
}

SpeedTestClient::Result SpeedTestClient::download(int threads) {
    threads_asked = threads;
    return scripted_answer(result);
}

}  // namespace kestrova::simulated
