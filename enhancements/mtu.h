#pragma once

#include <pybind11/pybind11.h>

namespace kestrova::enhancements {

namespace py = pybind11;

/// The largest packet from 576 to 1500 bytes, headers included, that the host echoes whole, and the lines of the
/// probe's log. None in its place for a host that never answers, and for what is no host's name.
py::tuple auto_detect_optimal_mtu(const py::object& target);

/// Sets the adapter's IPv4 MTU for good, and gives a result pair.
py::tuple set_interface_mtu(const py::object& guid, const py::int_& mtu);

}  // namespace kestrova::enhancements
