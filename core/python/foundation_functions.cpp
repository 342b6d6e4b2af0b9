// Texts, settings, folders and rights, and what the modules `server` and `enhancements` need of the engine.

#include "core/foundation/folders.h"
#include "core/foundation/language.h"
#include "core/foundation/rights.h"
#include "core/foundation/scripting.h"
#include "core/python/host.h"
#include "core/python/operations.h"

namespace kestrova::python {
namespace {

const Rule<int> folder_id{
    [](py::handle value, const char* name) { return narrowed<int>(small_integer.take(value, name)); }};

const Rule<Commands::TimeLimit> seconds_or_none{[](py::handle value, const char* name) -> Commands::TimeLimit {
    if (value.is_none()) return std::nullopt;
    return time_limit(real.take(value, name));
}};

/// The integer that Windows answers, or False when it cannot be asked.
std::variant<int, bool> admin_answer(Machine& machine) {
    if (const std::optional<bool> admin = query_admin(machine)) return *admin ? 1 : 0;
    return false;
}

/// A dictionary that has no JSON form is a failed save, not an error.
auto saving(Application& app) {
    return [&app](const py::dict& given) {
        try {
            const Json settings = with_python([&] { return to_json(given); });
            return without_python([&] { return _save_user_settings(app, settings); });
        } catch (const std::exception& error) {
            print_save_failure(app, error);
            return false;
        }
    };
}

/// What the engine's load last found on this thread; nothing before it or after a load of a replacement.
thread_local std::optional<SettingsFile> last_found;

Json loading(Application& app) {
    StoredSettings stored = load_stored_settings(app);
    last_found = stored.found;
    return std::move(stored.settings);
}

/// Loads and saves with what the module binds now, so that a launcher's replacements hold for the backend's changes.
/// A load that could not read the file saves nothing.
auto updating(Table& table) {
    return [&table](const py::dict& changes) -> py::object {
        const auto lock = without_python([&] { return std::unique_lock(table.app.settings_lock); });
        last_found.reset();
        const py::object settings = call(table.module.attr("_load_user_settings"));
        if (last_found == SettingsFile::unreadable) {
            return py::bool_(without_python([&] { return save_loaded_settings(table.app, *last_found, {}); }));
        }
        call(settings.attr("update"), changes);
        return call(table.module.attr("_save_user_settings"), settings);
    };
}

void bind_settings(Table& table) {
    table.add("_ensure_settings_dir", _ensure_settings_dir);
    table.add("_load_user_settings", loading);
    table.define("_get_default_settings", _get_default_settings);
    table.define("_save_user_settings", saving(table.app), dictionary("settings"));
    table.define("_update_user_settings", updating(table), dictionary("changes"));
}

void bind_folders(Table& table) {
    const auto resource_path = [&app = table.app](const py::tuple& parts, const py::dict& keywords) {
        if (!keywords.empty()) raise(PyExc_TypeError, "_resource_path() takes no keyword arguments");
        return to_str(_resource_path(app.program(), texts.take(parts, "parts")));
    };
    table.module.attr("_resource_path") = make_function("_resource_path", "*parts", resource_path, table.module);
    table.add("get_special_folder_path", get_special_folder_path, folder_id("csidl"));
    table.add("load_private_font", load_private_font, text("ttf_path"));
}

void bind_commands(Table& table) {
    Commands& commands = table.app.machine.commands;
    const auto run = [&commands](const Words& words, Commands::TimeLimit limit) {
        if (words.empty()) throw std::invalid_argument("the command names no program");
        const CommandResult result = without_python([&] { return commands.run(words, limit); });
        return py::make_tuple(result.status, py::bytes(result.out.bytes), py::bytes(result.err.bytes));
    };
    table.define("_run_command", run, texts("words"), seconds_or_none("timeout", py::none()));
    table.add(
        "_decode_output", [](Machine& machine, const std::string& data) { return machine.commands.decode(data); },
        bytes("data"));
    table.define("_powershell_literal", powershell_literal, text("text"));
}

}  // namespace

void bind_foundation(Table& table) {
    const auto look_up = [](std::string_view lang, std::string_view key, std::string_view fallback) {
        return t(lang, key, fallback);
    };
    table.define("t", look_up, text("lang"), text("key"), text("fallback", ""));
    table.add("init_app_lang", init_app_lang);
    table.add("is_admin", admin_answer);
    table.add("run_as_admin", run_as_admin);
    add_runner(table, "_apply_settings", _apply_settings);
    bind_settings(table);
    bind_folders(table);
    bind_commands(table);
}

}  // namespace kestrova::python
