#include "platform/python/environment.h"

#include "platform/python/interpreter.h"

namespace kestrova::python {
namespace {

py::object os_environ() {
    return py::module_::import("os").attr("environ");
}

}  // namespace

std::optional<std::string> Environment::get(const std::string& name) {
    return with_python([&] { return text_unless_none(call(os_environ().attr("get"), name)); });
}

void Environment::unset(const std::string& name) {
    with_python([&] { call(os_environ().attr("pop"), name, py::none()); });
}

}  // namespace kestrova::python
