// The module `server`: what loading it does, its routes, and its start block.

#include <array>

#include "server/active_adapter.h"
#include "server/body_limits.h"
#include "server/envelope.h"
#include "server/gui_substitute.h"
#include "server/origins.h"
#include "server/reset.h"
#include "server/routes.h"
#include "server/start_block.h"

namespace kestrova::server {
namespace {

constexpr std::array enhancement_names{
    "apply_profile_recommended_v2", "apply_profile_low_latency_v2", "apply_profile_stability_v2",
    "apply_profile_kb_delay_v2",    "auto_detect_optimal_mtu",      "set_interface_mtu",
};

struct Route {
    const char* method;
    const char* path;
    const char* name;
    py::object (*handler)(const Backend&);
};

constexpr std::array<Route, 13> routes{{
    {"GET", "/api/status", "api_status", api_status},
    {"POST", "/api/lang", "api_lang", api_lang},
    {"GET", "/api/interfaces", "api_interfaces", api_interfaces},
    {"POST", "/api/check-status", "api_check_status", api_check_status},
    {"POST", "/api/profiles/apply", "api_apply_profile", api_apply_profile},
    {"POST", "/api/settings/apply-sliders", "api_apply_sliders", api_apply_sliders},
    {"POST", "/api/settings/reset", "api_reset_settings", api_reset_settings},
    {"POST", "/api/customize", "api_customize", api_customize},
    {"GET", "/api/settings/user", "api_get_user_settings", api_get_user_settings},
    {"POST", "/api/settings/user", "api_save_user_settings", api_save_user_settings},
    {"GET", "/api/i18n", "api_i18n", api_i18n},
    {"POST", "/api/use-settings", "api_use_settings", api_use_settings},
    {"POST", "/api/mtu/detect", "api_detect_mtu", api_detect_mtu},
}};

void bind_enhancements(const Backend& backend) {
    const py::module_ enhancements = py::module_::import("enhancements");
    for (const char* name : enhancement_names) {
        if (!py::hasattr(enhancements, name)) {
            PyErr_Format(PyExc_ImportError, "cannot import name '%s' from 'enhancements'", name);
            throw py::error_already_set();
        }
        backend.global(name) = enhancements.attr(name);
    }
}

py::object create_application() {
    py::object app = py::module_::import("flask").attr("Flask")("server", "static_folder"_a = py::none());
    // The adapters and the settings are answered in their own order.
    app.attr("json").attr("sort_keys") = false;
    return app;
}

void load(const py::module_& module) {
    Backend backend(module);
    const py::object cors = py::module_::import("flask_cors").attr("CORS");

    // `core` binds whatever has the toolkit's name while it loads.
    backend.global("_mock_sg") = register_gui_substitute();
    backend.global("_four") = py::module_::import("core");
    bind_enhancements(backend);

    const py::object app = create_application();
    backend.global("app") = app;
    restrict_origins(backend, app, cors);
    limit_bodies(backend, app);

    // Exit handlers run in reverse, so `core` is still whole while this one waits.
    py::module_::import("atexit").attr("register")(py::cpp_function(ExitGate::close));

    define_envelope(backend);
    backend.define("_do_full_reset", _do_full_reset, "guid"_a = "");
    backend.define("_detect_active_interface", _detect_active_interface, "ifaces"_a);
    // Outside the gate: it never returns, and a launcher may leave it running on a daemon thread.
    backend.global("_start_block") = py::cpp_function([backend] { _start_block(backend); }, py::name("_start_block"));
    backend.core("init_app_lang")();

    for (const auto& [method, path, name, handler] : routes) {
        backend.define(name, handler);
        app.attr("add_url_rule")(path, name, backend.global(name), "methods"_a = py::make_tuple(method));
    }
}

}  // namespace

// Written out, because PYBIND11_MODULE would hide the error of a failed load behind an ImportError of its own.
PyMODINIT_FUNC PyInit_server() {
    static PyModuleDef definition{PyModuleDef_HEAD_INIT, "server", "The local HTTP backend over `core`.", -1};
    try {
        auto module = py::reinterpret_steal<py::module_>(PyModule_Create(&definition));
        if (module) load(module);
        return module.release().ptr();
    } catch (py::error_already_set& error) {
        error.restore();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_ImportError, error.what());
    }
    return nullptr;
}

}  // namespace kestrova::server
