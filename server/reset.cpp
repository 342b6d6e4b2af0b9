#include "server/reset.h"

#include <optional>

#include "server/reset_steps.h"

namespace kestrova::server {
namespace {

constexpr int default_mtu = 1500;
constexpr int restart_seconds = 15;
/// The record that was there before the reset stays, and names a profile, so that a second reset runs.
constexpr const char* unsaved_reset =
    "The settings could not be saved, so they still record the profile from before this reset.";

/// An entry of the interface dictionary. Without an adapter the GUID counts as false.
struct Adapter {
    py::object name = py::str();
    py::object guid = py::str();
};

Adapter saved_adapter(const Backend& backend, const py::object& settings) {
    Adapter adapter{.name = member(settings, "-INTERFACE-", "")};
    if (is_true(adapter.name)) {
        ignoring_errors([&] { adapter.guid = backend.core("find_network_interfaces")().attr("get")(adapter.name); });
    }
    return adapter;
}

Adapter requested_or_first_adapter(const Backend& backend, const py::object& requested_guid) {
    const auto folded = [](py::handle guid) { return py::str(guid).attr("lower")(); };
    const py::dict interfaces = backend.core("find_network_interfaces")();
    std::optional<Adapter> first;
    for (const auto& [name, guid] : interfaces) {
        const Adapter adapter{py::reinterpret_borrow<py::object>(name), py::reinterpret_borrow<py::object>(guid)};
        if (folded(guid).equal(folded(requested_guid))) return adapter;
        if (!first) first = adapter;
    }
    return first.value_or(Adapter());
}

void run_for_restart(const Backend& backend, const py::object& script) {
    backend.core("_run_command")(py::make_tuple("powershell", "-NoProfile", "-Command", script), restart_seconds);
}

void restart_adapter(const Backend& backend, const Adapter& adapter) {
    const py::object alias = backend.core("get_interface_alias_by_guid")(adapter.guid, adapter.name);
    const py::object name = backend.core("_powershell_literal")(is_true(alias) ? alias : adapter.name);
    const py::str disable = py::str("Disable-NetAdapter -Name {} -Confirm:$false").format(name);
    const py::str enable = py::str("Enable-NetAdapter -Name {} -Confirm:$false").format(name);
    try {
        run_for_restart(backend, py::str("{}; Start-Sleep -Seconds 2; {}").format(disable, enable));
    } catch (const py::error_already_set& error) {
        if (!error.matches(PyExc_TimeoutError)) throw;
        // The script may have been ended between its two halves.
        run_for_restart(backend, enable);
    }
}

/// Gives the failure lines of the steps.
py::list restore_defaults(const Backend& backend, const Adapter& adapter) {
    const py::list steps = reset_steps(backend, adapter.guid);
    ignoring_errors([&] { py::module_::import("enhancements").attr("set_interface_mtu")(adapter.guid, default_mtu); });
    py::list errors = backend.core("_apply_settings")(steps);
    ignoring_errors([&] { backend.core("boost_process_priority_if_running")("javaw.exe", "normal"); });
    ignoring_errors([&] { backend.core("set_process_affinity")("javaw.exe", py::none()); });
    backend.core("use_settings_now")(adapter.guid, adapter.name, false, 1);
    ignoring_errors([&] { restart_adapter(backend, adapter); });
    return errors;
}

py::str reset_failure(const py::object& reason) {
    return py::str("Reset failed: {}").format(reason);
}

ResetOutcome reset_if_tuned(const Backend& backend, const py::object& requested_guid) {
    const StoredSettings stored = load_stored_settings(backend);
    if (stored.found == "unreadable") {
        return {false, reset_failure(py::str("the settings file could not be read, so nothing was reset"))};
    }
    // A record that does not load counts as empty, and an empty one names no profile: whether one was tuned is unknown.
    if (stored.found == "unloadable") {
        return {false, reset_failure(py::str("the settings file could not be loaded, so nothing was reset"))};
    }
    const py::object& settings = stored.settings;
    if (!is_true(member(settings, "active_profile", ""))) return {true, "No active profile — nothing to reset"};

    std::optional<Adapter> adapter = saved_adapter(backend, settings);
    if (!is_true(adapter->guid)) {
        adapter.reset();
        ignoring_errors([&] { adapter = requested_or_first_adapter(backend, requested_guid); });
    }
    if (!adapter) return {false, "No network interface found for reset"};
    if (!is_true(adapter->guid)) return {false, "No network interface GUID available"};

    py::list errors = restore_defaults(backend, *adapter);
    // While some tuning is left, a profile stays recorded, so that a second reset runs.
    const py::dict record("active_profile"_a = errors.empty() ? "" : "custom", "-SLIDER_DELAY-"_a = 50,
                          "-SLIDER_HITREG-"_a = 50);
    if (!is_true(backend.core("_update_user_settings")(record))) errors.append(unsaved_reset);
    if (errors.empty()) return {true, "All settings reset to system defaults"};
    return {true, reset_failure(py::str("\n").attr("join")(errors)), errors};
}

}  // namespace

ResetOutcome run_full_reset(const Backend& backend, const py::object& requested_guid) {
    const Backend::TuningLock lock(backend);
    return try_or([&] { return reset_if_tuned(backend, requested_guid); },
                  [](const auto& error) {
                      return ResetOutcome{false, reset_failure(error_text(error))};
                  });
}

py::tuple _do_full_reset(const Backend& backend, const py::object& guid) {
    const ResetOutcome outcome = run_full_reset(backend, guid);
    return py::make_tuple(outcome.ran_to_end && outcome.errors.empty(), outcome.message);
}

}  // namespace kestrova::server
