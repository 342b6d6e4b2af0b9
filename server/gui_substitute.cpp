#include "server/gui_substitute.h"

namespace kestrova::server {

py::module_ register_gui_substitute() {
    const char* const name = "FreeSimpleGUI";
    const auto show_nothing = [](const py::args&, const py::kwargs&) {};

    py::module_ substitute = py::module_::import("types").attr("ModuleType")(name);
    substitute.attr("WIN_CLOSED") = "__WIN_CLOSED__";
    substitute.def("popup_scrolled", show_nothing);
    substitute.def("popup_error", show_nothing);
    substitute.def("popup", show_nothing);
    substitute.def("popup_yes_no", [](const py::args&, const py::kwargs&) { return "Yes"; });
    substitute.def("popup_auto_close", show_nothing);
    substitute.def("set_options", [](const py::kwargs&) {});
    substitute.def("theme", [](const py::args&) {});

    py::module_::import("sys").attr("modules")[name] = substitute;
    return substitute;
}

}  // namespace kestrova::server
