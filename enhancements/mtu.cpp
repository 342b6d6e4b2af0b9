#include "enhancements/mtu.h"

#include <string>

namespace kestrova::enhancements {
namespace {

constexpr int smallest_mtu = 576;
constexpr int largest_mtu = 1500;
/// Those of IPv4 and ICMP, which the size given to `ping` leaves out.
constexpr int header_bytes = 28;
constexpr int command_seconds = 15;

struct Outcome {
    bool succeeded = false;
    /// Both outputs, since `netsh` reports its errors on either.
    py::str output;
};

/// A command that outlasts its time has failed; one that cannot be started raises.
Outcome run_tool(const py::tuple& words) {
    const py::module_ core = py::module_::import("core");
    try {
        const py::tuple result = core.attr("_run_command")(words, command_seconds);
        const py::object output = core.attr("_decode_output")(result[1] + result[2]);
        return {py::int_(0).equal(result[0]), output.attr("strip")()};
    } catch (const py::error_already_set& error) {
        if (!error.matches(PyExc_TimeoutError)) throw;
        return {false, py::str(error.value())};
    }
}

/// `ping` would take a leading hyphen or slash for an option.
bool is_host_name(const py::object& target) {
    if (!py::isinstance<py::str>(target)) return false;
    const py::object name = target.attr("strip")();
    return py::len(name) > 0 && !name.attr("startswith")(py::make_tuple("-", "/")).cast<bool>();
}

bool ping_whole(const py::object& host, int mtu) {
    const std::string size = std::to_string(mtu - header_bytes);
    const Outcome ping = run_tool(py::make_tuple("ping", "-4", "-n", "1", "-w", "1000", "-f", "-l", size, host));
    // A router's refusal counts as a reply too. Only an echo shows a time to live, in every language.
    return ping.succeeded && ping.output.contains("TTL=");
}

/// Asks twice, so that one lost packet does not pass for a small MTU.
bool is_echoed(const py::object& host, int mtu, py::list& log) {
    bool echoed = ping_whole(host, mtu);
    if (!echoed) echoed = ping_whole(host, mtu);
    log.append(py::str("MTU {}: {}").format(mtu, echoed ? "echoed" : "no echo"));
    return echoed;
}

py::tuple mtu_failure(const py::object& reason) {
    return py::make_tuple(false, py::str("Failed to set the MTU: {}").format(reason));
}

}  // namespace

py::tuple auto_detect_optimal_mtu(const py::object& target) {
    py::list log;
    if (!is_host_name(target)) {
        log.append("The target is not a host name.");
        return py::make_tuple(py::none(), log);
    }
    if (!is_echoed(target, smallest_mtu, log)) return py::make_tuple(py::none(), log);

    int fits = smallest_mtu;
    int too_large = largest_mtu + 1;
    while (too_large - fits > 1) {
        const int middle = (fits + too_large) / 2;
        (is_echoed(target, middle, log) ? fits : too_large) = middle;
    }
    return py::make_tuple(fits, log);
}

py::tuple set_interface_mtu(const py::object& guid, const py::int_& mtu) {
    const py::object alias = py::module_::import("core").attr("get_interface_alias_by_guid")(guid, "");
    if (py::len(alias) == 0) return mtu_failure(py::str("no adapter has the GUID {}").format(guid));
    try {
        const Outcome netsh = run_tool(py::make_tuple("netsh", "interface", "ipv4", "set", "subinterface", alias,
                                                      py::str("mtu={}").format(mtu), "store=persistent"));
        if (!netsh.succeeded) return mtu_failure(netsh.output);
    } catch (const py::error_already_set& error) {
        if (!error.matches(PyExc_OSError)) throw;
        return mtu_failure(error.value());
    }
    return py::make_tuple(true, py::str("The MTU of {} is now {}.").format(alias, mtu));
}

}  // namespace kestrova::enhancements
