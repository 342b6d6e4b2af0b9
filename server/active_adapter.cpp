#include "server/active_adapter.h"

#include <optional>

namespace kestrova::server {
namespace {

constexpr int ipconfig_seconds = 5;

py::object ipconfig_lines(const Backend& backend) {
    const py::object bytes = unpack(backend.core("_run_command")(py::make_tuple("ipconfig"), ipconfig_seconds), 3)[1];
    const py::object text = try_or([&] { return bytes.attr("decode")("utf-8"); },
                                   [&](const auto&) { return backend.core("_decode_output")(bytes); });
    return text.attr("replace")("\r\n", "\n").attr("replace")("\r", "\n").attr("split")("\n");
}

/// The connection name in a line such as "Wireless LAN adapter Wi-Fi:".
std::optional<py::object> header_name(py::handle line) {
    if (!is_true(line.attr("strip")().attr("endswith")(":"))) return std::nullopt;
    const py::object lowered = line.attr("lower")();
    for (const py::str marker : {"adapter ", "介面卡 "}) {
        if (!lowered.contains(marker)) continue;
        const py::object start = lowered.attr("index")(marker) + py::int_(py::len(marker));
        return line[py::slice(start, py::none(), py::none())].attr("strip")().attr("rstrip")(":");
    }
    return std::nullopt;
}

/// Whether the line has the gateway's label, and a digit behind its last colon.
bool shows_gateway(py::handle line) {
    if (!line.contains("Default Gateway") && !line.contains("預設閘道")) return false;
    if (!line.contains(":")) return false;
    const py::object gateway = unpack(line.attr("rpartition")(":"), 3)[2];
    for (const py::handle character : gateway) {
        if (is_true(character.attr("isdigit")())) return true;
    }
    return false;
}

/// A description is not a connection name, so it is enough that either holds the other.
bool names_match(py::handle connection, py::handle description) {
    const py::object first = connection.attr("lower")();
    const py::object second = description.attr("lower")();
    return first.contains(second) || second.contains(first);
}

py::object find_active_adapter(const Backend& backend, const py::object& ifaces) {
    py::object current_adapter = py::str();
    for (const py::handle line : ipconfig_lines(backend)) {
        current_adapter = header_name(line).value_or(current_adapter);
        if (!is_true(current_adapter) || !shows_gateway(line)) continue;
        for (const py::handle description : ifaces) {
            if (names_match(current_adapter, description)) return py::reinterpret_borrow<py::object>(description);
        }
    }
    return py::str();
}

}  // namespace

py::object _detect_active_interface(const Backend& backend, const py::object& ifaces) {
    return try_or([&] { return find_active_adapter(backend, ifaces); }, [](const auto&) { return py::str(); });
}

}  // namespace kestrova::server
