// The load sequence of the module `core`.

#include "core/desktop/hotkeys.h"
#include "core/python/host.h"

namespace kestrova::python {
namespace {

/// What `from package import names` gives, or without names `import package`. None when that raises `tolerated`.
py::object import_optional(PyObject* tolerated, const char* package, const std::vector<const char*>& names = {}) {
    try {
        const py::object import = py::module_::import("builtins").attr("__import__");
        const py::object imported = call(import, package, py::none(), py::none(), names);
        if (names.empty()) return imported;
        py::list members;
        for (const char* name : names) {
            members.append(imported.attr(name));
        }
        return members;
    } catch (const py::error_already_set& raised) {
        if (!raised.matches(tolerated)) throw;
        return py::none();
    }
}

/// Binds every one of the names, each to None when any ordinary error stands in the way.
void bind_members(py::handle module, const char* package, const std::vector<const char*>& names) {
    const py::object members = import_optional(PyExc_Exception, package, names);
    for (std::size_t index = 0; index < names.size(); ++index) {
        module.attr(names[index]) = members.is_none() ? members : py::object(members[py::int_(index)]);
    }
}

void bind_packages(py::handle module) {
    module.attr("sg") = import_optional(PyExc_ImportError, "FreeSimpleGUI");
    bind_members(module, "PIL", {"Image", "ImageDraw", "ImageFont"});
    bind_members(module, "mcstatus", {"JavaServer"});
    module.attr("keyboard") = import_optional(PyExc_ImportError, "keyboard");
    module.attr("speedtest") = import_optional(PyExc_ImportError, "speedtest");
    module.attr("SPEEDTEST_AVAILABLE") = !module.attr("speedtest").is_none();
}

/// Lets a hot swap and the start of an installed copy end while they can still print.
void finish_work(Application& app) {
    end_hot_swaps(app);
    if (app.launch_thread.joinable()) app.launch_thread.join();
}

void load(py::handle module) {
    bind_packages(module);
    Host& host = *new Host(module);
    bind_globals(host);
    bind_listener_lock(host);
    bind_foundation(host.table);
    bind_tuning(host.table);
    bind_plans(host.table);
    bind_desktop(host);
    bind_installer(host.table);
    call(py::module_::import("atexit").attr("register"),
         make_callback("finish_work", [&host] { finish_work(host.app); }));
}

int execute_module(PyObject* module) {
    try {
        load(module);
        return 0;
    } catch (...) {
        set_python_error();
        return -1;
    }
}

// Initialised in two phases, because loading needs `__file__`, which a module has only in the second.
PyModuleDef_Slot module_slots[] = {{Py_mod_exec, reinterpret_cast<void*>(execute_module)}, {}};

PyModuleDef module_definition{.m_base = PyModuleDef_HEAD_INIT,
                              .m_name = "core",
                              .m_doc = "Tunes a Windows PC for low network latency in competitive Minecraft.",
                              .m_slots = module_slots};

}  // namespace
}  // namespace kestrova::python

PyMODINIT_FUNC PyInit_core() {
    return PyModuleDef_Init(&kestrova::python::module_definition);
}
