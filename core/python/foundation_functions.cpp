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

/// A dictionary that has no JSON form is a failed save, not an error. As for any save, the folder comes first: where it
/// cannot be made, its own line is the only one.
auto saving(Application& app) {
    return [&app](const py::dict& given) {
        try {
            const Json settings = with_python([&] { return to_json(given); });
            return without_python([&] { return _save_user_settings(app, settings); });
        } catch (const std::exception& error) {
            return without_python([&] {
                if (_ensure_settings_dir(app)) print_save_failure(app, error);
                return false;
            });
        }
    };
}

/// The engine's load where the module binds it now; nothing where a launcher put another in its place, whose settings
/// are in `replaced`.
std::optional<SettingsLoad> engine_load(Table& table, const py::object& own_load, py::object& replaced) {
    const py::object load = table.module.attr("_load_user_settings");
    if (load.is(own_load)) return without_python([&] { return load_settings(table.app); });
    replaced = call(load);
    return std::nullopt;
}

/// What `_load_user_settings` gives, and what the engine's load found: None for a load that a launcher put in its
/// place.
auto loading_with_outcome(Table& table, const py::object& own_load) {
    return [&table, &own_load]() -> py::object {
        py::object replaced;
        const std::optional<SettingsLoad> load = engine_load(table, own_load, replaced);
        if (!load) return py::make_tuple(replaced, py::none());
        return py::make_tuple(to_python(load->settings), py::str(found_name(load->found)));
    };
}

/// Loads and saves with what the module binds now, so that a launcher's replacements hold for the backend's changes.
/// Where both are the engine's, it is the engine's update. Otherwise a load of the engine's that could not read the
/// file saves nothing; a save of the engine's is a whole one, in a transaction that holds the turn from before the
/// launcher's load; a launcher's save is called with no turn held, since the engine writes nothing then.
auto updating(Table& table, const py::object& own_load, const py::object& own_save) {
    return [&table, &own_load, &own_save](const py::dict& changes) -> py::object {
        Application& app = table.app;
        const py::object load = table.module.attr("_load_user_settings");
        const py::object save = table.module.attr("_save_user_settings");
        if (load.is(own_load) && save.is(own_save)) {
            Json changed;
            try {
                changed = with_python([&] { return to_json(changes); });
            } catch (const std::exception& error) {
                print_save_failure(app, error);
                return py::bool_(false);
            }
            return py::bool_(without_python([&] {
                return update_user_settings(app, [&](Json& settings) {
                    for (const auto& [key, value] : changed.items()) {
                        settings[key] = value;
                    }
                });
            }));
        }
        if (load.is(own_load)) {
            const SettingsLoad loaded = without_python([&] { return load_settings(app); });
            if (!loaded.was_read()) return py::bool_(without_python([&] { return refuse_unread_save(app); }));
            const py::object settings = to_python(loaded.settings);
            call(settings.attr("update"), changes);
            return call(save, settings);
        }
        std::optional<SettingsTransaction> transaction;
        if (save.is(own_save)) without_python([&] { transaction.emplace(app); });
        const py::object settings = call(load);
        call(settings.attr("update"), changes);
        if (!transaction || !py::isinstance<py::dict>(settings)) {
            transaction.reset();
            return call(save, settings);
        }
        Json stored;
        try {
            stored = with_python([&] { return to_json(settings); });
        } catch (const std::exception& error) {
            print_save_failure(app, error);
            return py::bool_(false);
        }
        return py::bool_(without_python([&] {
            transaction->replace(std::move(stored), SettingsTransaction::Expected::anything);
            return transaction->commit().value_or(false);
        }));
    };
}

void bind_settings(Table& table) {
    table.add("_ensure_settings_dir", _ensure_settings_dir);
    table.add("_load_user_settings", _load_user_settings);
    table.define("_get_default_settings", _get_default_settings);
    table.define("_save_user_settings", saving(table.app), dictionary("settings"));
    // Kept for as long as the module, which may outlive the interpreter's last reference to the first bindings.
    const auto& own_load = *new py::object(table.module.attr("_load_user_settings"));
    const auto& own_save = *new py::object(table.module.attr("_save_user_settings"));
    table.define("_update_user_settings", updating(table, own_load, own_save), dictionary("changes"));
    table.define("_load_settings_with_outcome", loading_with_outcome(table, own_load));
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
