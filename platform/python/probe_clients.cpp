#include "platform/python/probe_clients.h"

namespace kestrova::python {
namespace {

class GameServer final : public kestrova::GameStatusClient::Server {
public:
    explicit GameServer(py::object server) : server_(std::move(server)) {}

    double latency_ms(std::chrono::duration<double> limit) override {
        return with_python([&] {
            const py::dict keywords(py::arg("timeout") = limit.count());
            return real_of(call_with(server_.get().attr("status"), py::tuple(), keywords).attr("latency"));
        });
    }

private:
    SharedObject server_;
};

std::string without_port(const std::string& address) {
    const py::object parts = call(py::module_::import("urllib.parse").attr("urlsplit"), "//" + address);
    return text_unless_none(parts.attr("hostname")).value_or("");
}

}  // namespace

std::uint64_t DownloadClient::fetch(const std::string& url, const std::string& user_agent, std::chrono::seconds limit) {
    return with_python([&] {
        const py::module_ urllib = py::module_::import("urllib.request");
        const py::object request = call(urllib.attr("Request"), url);
        call(request.attr("add_header"), "User-Agent", user_agent);
        const py::dict keywords(py::arg("timeout") = limit.count());
        const py::object response = call_with(urllib.attr("urlopen"), py::make_tuple(request), keywords);
        const std::uint64_t length = py::len(call(response.attr("read")));
        call(response.attr("close"));
        return length;
    });
}

std::unique_ptr<GameStatusClient::Server> GameStatusClient::lookup(const std::string& host) {
    return with_python([&] { return std::make_unique<GameServer>(call(java_server_.get().attr("lookup"), host)); });
}

SpeedTestClient::Result SpeedTestClient::download(int threads) {
    return with_python([&] {
        const py::object client = call(package_.get().attr("Speedtest"));
        call(client.attr("get_best_server"));
        call_with(client.attr("download"), py::tuple(), given_keywords({{"threads", threads}}));
        const py::object results = client.attr("results");
        return Result{.host = without_port(text_of(results.attr("server")["host"])),
                      .bits_per_second = real_of(call(results.attr("dict"))["download"])};
    });
}

}  // namespace kestrova::python
