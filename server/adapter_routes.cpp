// The list of adapters, the status report of one, and its MTU.

#include "server/envelope.h"
#include "server/routes.h"

namespace kestrova::server {
namespace {

constexpr const char* default_mtu_target = "mc.hypixel.net";

}  // namespace

py::object api_interfaces(const Backend& backend) {
    return answer_or_explain(backend, [&] {
        const py::object interfaces = backend.core("find_network_interfaces")();
        const py::object active = backend.global("_detect_active_interface")(interfaces);
        return ok(backend, py::dict("interfaces"_a = interfaces, "active"_a = active));
    });
}

py::object api_check_status(const Backend& backend) {
    const py::object body = backend.body();
    const py::object name = member(body, "interface_name", "");
    const py::object guid = member(body, "guid", "");
    if (!is_true(guid)) return err(backend, "Missing guid");
    return answer_or_explain(
        backend, [&] { return ok(backend, py::dict("status"_a = backend.core("update_status")(name, guid))); });
}

py::object api_detect_mtu(const Backend& backend) {
    const py::object body = backend.body();
    const py::object target = member(body, "target", default_mtu_target);
    const py::object guid = member(body, "guid", "");
    // The setter would refuse it only after the probe had run.
    if (is_true(guid) && !py::isinstance<py::str>(guid)) return err(backend, "Invalid guid: it must be a string");
    return answer_or_explain(backend, [&] {
        const py::tuple probe = unpack(backend.global("auto_detect_optimal_mtu")(target), 2);
        const py::object mtu = probe[0];
        py::dict data("mtu"_a = mtu, "logs"_a = probe[1]);
        if (is_true(mtu) && is_true(guid)) {
            const py::tuple outcome = unpack(backend.global("set_interface_mtu")(guid, mtu), 2);
            data["applied"] = outcome[0];
            data["apply_msg"] = outcome[1];
        }
        return ok(backend, data);
    });
}

}  // namespace kestrova::server
