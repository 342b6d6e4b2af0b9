#pragma once

#include "platform/probe_clients.h"
#include "platform/python/interpreter.h"

namespace kestrova::python {

/// `urllib.request`.
class DownloadClient final : public kestrova::DownloadClient {
public:
    std::uint64_t fetch(const std::string& url, const std::string& user_agent, std::chrono::seconds limit) override;
};

/// The class `JavaServer` of the package `mcstatus`.
class GameStatusClient final : public kestrova::GameStatusClient {
public:
    explicit GameStatusClient(Global java_server) : java_server_(java_server) {}

    /// Null while the package is missing.
    GameStatusClient* if_installed() { return java_server_.is_bound() ? this : nullptr; }

    std::unique_ptr<Server> lookup(const std::string& host) override;

private:
    Global java_server_;
};

/// The package `speedtest`.
class SpeedTestClient final : public kestrova::SpeedTestClient {
public:
    explicit SpeedTestClient(Global package) : package_(package) {}

    /// Null while the package is missing.
    SpeedTestClient* if_installed() { return package_.is_bound() ? this : nullptr; }

    Result download(int threads) override;

private:
    Global package_;
};

}  // namespace kestrova::python
