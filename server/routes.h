#pragma once

// The handlers. Each reads the current request and gives its answer; docs/http-api.md describes both.

#include "server/backend.h"

namespace kestrova::server {

py::object api_status(const Backend& backend);
py::object api_lang(const Backend& backend);
py::object api_i18n(const Backend& backend);
py::object api_get_user_settings(const Backend& backend);
py::object api_save_user_settings(const Backend& backend);

py::object api_interfaces(const Backend& backend);
py::object api_check_status(const Backend& backend);
py::object api_detect_mtu(const Backend& backend);

py::object api_apply_profile(const Backend& backend);
py::object api_apply_sliders(const Backend& backend);
py::object api_customize(const Backend& backend);
py::object api_reset_settings(const Backend& backend);
py::object api_use_settings(const Backend& backend);

}  // namespace kestrova::server
