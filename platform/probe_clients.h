#pragma once

// What the network quality probes ask of the outside. Every failure is thrown as a std::exception.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace kestrova {

class DownloadClient {
public:
    virtual ~DownloadClient() = default;

    /// Fetches the whole body with GET, following redirects, and gives its length in bytes. A final status outside 200
    /// to 299 is a failure. The limit holds for each network operation, not for the whole.
    virtual std::uint64_t fetch(const std::string& url, const std::string& user_agent, std::chrono::seconds limit) = 0;
};

class GameStatusClient {
public:
    class Server {
    public:
        virtual ~Server() = default;

        /// Makes one status request.
        virtual double latency_ms(std::chrono::duration<double> limit) = 0;
    };

    virtual ~GameStatusClient() = default;

    virtual std::unique_ptr<Server> lookup(const std::string& host) = 0;
};

class SpeedTestClient {
public:
    struct Result {
        /// The server that was chosen, without a port.
        std::string host;
        double bits_per_second = 0;
    };

    virtual ~SpeedTestClient() = default;

    /// Chooses the best server, and returns when the download from it has ended.
    virtual Result download(int threads) = 0;
};

}  // namespace kestrova
