#include "core/python/table.h"

#include "platform/strings.h"

namespace kestrova::python::detail {
namespace {

std::string parameter_list(const std::vector<Slot>& slots) {
    std::vector<std::string> shown;
    for (const auto& [name, fallback] : slots) {
        shown.push_back(fallback ? name + ('=' + text_of(py::repr(fallback))) : name);
    }
    return join(shown, ", ");
}

}  // namespace

void define_with_slots(py::handle scope, const char* name, std::vector<Slot> slots, SlotsBody body) {
    const auto run = [name, slots, body](const py::tuple& arguments, const py::dict& keywords) {
        try {
            return body(fill_slots(name, slots, arguments, keywords));
        } catch (const ExitRequest& request) {
            PyErr_SetObject(PyExc_SystemExit, py::int_(request.status).ptr());
        }
        throw py::error_already_set();
    };
    scope.attr(name) = make_function(name, parameter_list(slots), run, scope);
}

}  // namespace kestrova::python::detail
