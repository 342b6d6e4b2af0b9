// The profile appliers and the MTU tools of the backend. Any module with these six names that lies earlier on the path
// takes this one's place.

#include <array>
#include <utility>

#include "enhancements/mtu.h"

namespace kestrova::enhancements {
namespace {

/// Each applier, and the function of `core` that builds its steps.
constexpr std::array<std::pair<const char*, const char*>, 4> appliers{{
    {"apply_profile_recommended_v2", "apply_profile_recommended"},
    {"apply_profile_low_latency_v2", "apply_profile_extreme_low_latency"},
    {"apply_profile_stability_v2", "apply_profile_maximum_stability"},
    {"apply_profile_kb_delay_v2", "apply_profile_maximize_kb"},
}};

void define_applier(py::module_& module, const char* name, const char* builder) {
    module.def(
        name,
        [builder](const py::object& guid) {
            const py::module_ core = py::module_::import("core");
            return core.attr("_apply_settings")(core.attr(builder)(guid));
        },
        py::arg("guid"));
}

}  // namespace

PYBIND11_MODULE(enhancements, module) {
    for (const auto& [name, builder] : appliers) {
        define_applier(module, name, builder);
    }
    module.def("auto_detect_optimal_mtu", auto_detect_optimal_mtu, py::arg("target"));
    module.def("set_interface_mtu", set_interface_mtu, py::arg("guid"), py::arg("mtu"));
}

}  // namespace kestrova::enhancements
