// The desktop program, its hotkeys and the start block.

#include "core/desktop/hotkey_editor.h"
#include "core/desktop/hotkeys.h"
#include "core/desktop/main_window.h"
#include "core/program/start_block.h"
#include "core/python/host.h"
#include "core/python/operations.h"

namespace kestrova::python {
namespace {

/// Anything with `write_event_value`, or None.
const Rule<ui::EventPoster> event_target{[](py::handle value, const char*) {
    return value.is_none() ? ui::EventPoster() : poster_of(SharedObject(to_python(value)));
}};

/// As `Table::add`, for a function that uses `HOTKEY_CONFIG`.
template <class Function, class... T>
void add_desktop(Host& host, const char* name, Function function, const Parameter<T>&... parameters) {
    const auto body = [&host, function](const T&... values) {
        host.run_desktop([&] { function(host.app, values...); });
    };
    host.table.define(name, body, parameters...);
}

void start_from_command_line(Application& app, py::handle module) {
    std::vector<std::string> arguments =
        with_python([] { return texts.take(py::module_::import("sys").attr("argv"), "sys.argv"); });
    if (!arguments.empty()) arguments.erase(arguments.begin());
    start_block(app, arguments, [module](const Json& settings) {
        with_python([&] { module.attr("user_settings") = to_python(settings); });
    });
}

}  // namespace

void bind_desktop(Host& host) {
    add_desktop(host, "main", main);
    add_desktop(host, "_start_block", [&host](Application& app) { start_from_command_line(app, host.module); });
    add_desktop(host, "update_hotkey_listener", update_hotkey_listener, event_target("window", py::none()));
    add_desktop(host, "open_hotkey_window", open_hotkey_window, text("input_bg_color"), text("frame_bg_color"),
                event_target("main_window"));
    host.table.add("execute_hot_swap", execute_hot_swap, text("action_id"), event_target("window"));
    add_runner(host.table, "_apply_profile_hotswap", _apply_profile_hotswap);
}

}  // namespace kestrova::python
