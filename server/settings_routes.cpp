// The status, the language and the stored settings.

#include "server/envelope.h"
#include "server/routes.h"

namespace kestrova::server {

py::object api_status(const Backend& backend) {
    const py::object is_admin = backend.core("is_admin")();
    return ok(backend, py::dict("is_admin"_a = is_admin, "lang"_a = backend.core("APP_LANG")));
}

py::object api_lang(const Backend& backend) {
    const py::object lang = member(backend.body(), "lang", "zh-TW");
    if (!py::make_tuple("zh-TW", "en-US").contains(lang)) return err(backend, "Invalid language");
    backend.core("APP_LANG") = lang;
    backend.core("_update_user_settings")(py::dict("APP_LANG"_a = lang));
    return ok(backend, py::dict("lang"_a = lang));
}

py::object api_i18n(const Backend& backend) {
    const py::object lang = backend.core("APP_LANG");
    return ok(backend, py::dict("lang"_a = lang, "strings"_a = backend.core("I18N").attr("get")(lang, py::dict())));
}

py::object api_get_user_settings(const Backend& backend) {
    // Defaults in place of settings that are there but cannot be read would be posted back over them.
    const std::optional<py::object> stored = load_readable_settings(backend);
    if (!stored) return err(backend, "Failed to read settings: the settings file could not be read.", internal_error);
    const py::object merged = backend.core("_get_default_settings")();
    merged.attr("update")(*stored);
    return ok(backend, merged);
}

py::object api_save_user_settings(const Backend& backend) {
    const py::object settings = backend.body();
    if (!py::isinstance<py::dict>(settings)) return err(backend, "Settings must be a JSON object");
    if (!is_true(backend.core("_save_user_settings")(settings))) {
        return err(backend, "Failed to save settings. Check logs for details.", internal_error);
    }
    return ok(backend);
}

}  // namespace kestrova::server
