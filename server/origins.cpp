#include "server/origins.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "server/envelope.h"

namespace kestrova::server {
namespace {

constexpr std::array<std::string_view, 2> local_sites{"http://127.0.0.1", "http://localhost"};

bool is_optional_port(std::string_view text) {
    if (text.empty()) return true;
    return text.size() > 1 && text.front() == ':' && text.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

bool is_allowed_origin(std::string_view origin) {
    return origin == "null" || std::ranges::any_of(local_sites, [&](std::string_view site) {
               return origin.starts_with(site) && is_optional_port(origin.substr(site.size()));
           });
}

/// None for a request without the header.
py::object origin_of(const py::object& request) {
    return request.attr("environ").attr("get")("HTTP_ORIGIN");
}

py::object refuse_other_origins(const Backend& backend) {
    const py::object origin = origin_of(backend.request());
    if (origin.is_none() || is_allowed_origin(origin.cast<std::string>())) return py::none();
    return err(backend, "Origin not allowed", forbidden);
}

void add_origin_headers(const py::object& request, const py::object& response, const py::object& cors_hook) {
    const py::object origin = origin_of(request);
    if (origin.is_none() || !is_allowed_origin(origin.cast<std::string>())) return;
    if (request.attr("method").cast<std::string>() == "OPTIONS") {
        cors_hook(response);
    } else {
        // All that flask-cors would add here, in a fraction of its time.
        response.attr("headers")["Access-Control-Allow-Origin"] = origin;
        response.attr("headers")["Vary"] = "Origin";
    }
}

}  // namespace

void restrict_origins(const Backend& backend, const py::object& app, const py::object& cors) {
    app.attr("before_request")(
        py::cpp_function([backend] { return refuse_other_origins(backend); }, py::call_guard<ExitGate>()));

    // flask-cors reads these as patterns, which "http://localhost.evil.example" matches too. So the hook with which it
    // adds its headers is taken out again, and put behind the exact comparison.
    cors(app, "origins"_a = py::make_tuple("null", "http://127.0.0.1:*", "http://localhost:*"));
    const py::object cors_hook = app.attr("after_request_funcs")[py::none()].attr("pop")();
    const auto with_origin_headers = [backend, cors_hook](const py::object& response) {
        add_origin_headers(backend.request(), response, cors_hook);
        return response;
    };
    app.attr("after_request")(py::cpp_function(with_origin_headers, py::call_guard<ExitGate>()));
}

}  // namespace kestrova::server
