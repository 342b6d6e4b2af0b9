// The routes that change the PC and make the change take effect.

#include <algorithm>
#include <array>

#include "server/envelope.h"
#include "server/reset.h"
#include "server/routes.h"

namespace kestrova::server {
namespace {

struct Profile {
    const char* name;
    /// Its function from `enhancements`.
    const char* applier;
    /// What the settings record as "active_profile".
    const char* key;
};

constexpr std::array<Profile, 4> profiles{{
    {"recommended", "apply_profile_recommended_v2", "-PROFILE_RECOMMENDED-"},
    {"low_latency", "apply_profile_low_latency_v2", "-PROFILE_LOW_LATENCY-"},
    {"stability", "apply_profile_stability_v2", "-PROFILE_STABILITY-"},
    {"kb_delay", "apply_profile_kb_delay_v2", "-PROFILE_KB_DELAY-"},
}};

/// Null for an unknown name. An array or an object is no name at all, and raises.
const Profile* find_profile(const py::object& name) {
    py::hash(name);
    const auto found = std::ranges::find_if(profiles, [&](const Profile& it) { return name.equal(py::str(it.name)); });
    return found == profiles.end() ? nullptr : &*found;
}

/// The members that every route here reads. A name that counts as false is the empty name.
struct Target {
    explicit Target(const py::object& body)
        : guid(member(body, "guid", "")),
          interface_name(member(body, "interface_name", "")),
          auto_kick(member(body, "auto_kick", false)) {
        if (!is_true(interface_name)) interface_name = py::str();
    }

    /// Why the tunings, the reset and the refresh refuse the request, or null. A GUID or a name that is no text is
    /// refused here, before any work: the setters and the refresh would refuse it only after other steps had changed
    /// the PC.
    const char* refusal() const {
        if (!is_true(guid)) return "Missing guid";
        if (!py::isinstance<py::str>(guid)) return "Invalid guid: it must be a string";
        if (!py::isinstance<py::str>(interface_name)) return "Invalid interface_name: it must be a string";
        return nullptr;
    }

    py::object guid;
    py::object interface_name;
    py::object auto_kick;
};

constexpr const char* unsaved_tuning = "The settings could not be saved, so a reset will not undo this change.";

/// Gives the log, which also tells of a failure.
py::object refresh(const Backend& backend, const Target& target) {
    return unpack(backend.core("use_settings_now")(target.guid, target.interface_name, target.auto_kick, 1), 2)[1];
}

/// Refreshes the adapter, stores `record` in the settings, and answers `data` with the log and the report. The report
/// comes last, since it names the recorded profile. A record that could not be stored adds a line to the errors: the
/// PC is tuned all the same.
py::object finish_tuning(const Backend& backend, const Target& target, const py::dict& data, const py::dict& record) {
    data["use_settings_log"] = refresh(backend, target);
    if (!record.empty() && !is_true(backend.core("_update_user_settings")(record))) {
        const py::object errors = data["errors"];
        data["errors"] = errors + py::list(py::make_tuple(unsaved_tuning));
    }
    data["status"] = backend.core("update_status")(target.interface_name, target.guid);
    return ok(backend, data);
}

}  // namespace

py::object api_apply_profile(const Backend& backend) {
    const py::object body = backend.body();
    const Target target(body);
    const py::object name = member(body, "profile", "");
    if (const char* refusal = target.refusal()) return err(backend, refusal);
    const Profile* const profile = find_profile(name);
    if (!profile) return err(backend, py::str("Unknown profile: {}").format(name));

    return answer_or_log(backend, "Failed to apply profile. Check logs for details.", [&] {
        const Backend::TuningLock lock(backend);
        py::object errors = backend.global(profile->applier)(target.guid);
        if (!py::isinstance<py::list>(errors)) errors = py::list();
        return finish_tuning(backend, target, py::dict("errors"_a = errors),
                             py::dict("active_profile"_a = profile->key));
    });
}

py::object api_apply_sliders(const Backend& backend) {
    const py::object body = backend.body();
    const Target target(body);
    const py::float_ delay = member(body, "delay", 50);
    const py::float_ hitreg = member(body, "hitreg", 50);
    if (const char* refusal = target.refusal()) return err(backend, refusal);

    return answer_or_log(backend, "Failed to apply slider settings. Check logs for details.", [&] {
        const Backend::TuningLock lock(backend);
        const py::object errors = backend.core("apply_slider_settings")(target.guid, delay, hitreg);
        return finish_tuning(
            backend, target, py::dict("errors"_a = errors),
            py::dict("-SLIDER_DELAY-"_a = delay, "-SLIDER_HITREG-"_a = hitreg, "active_profile"_a = "custom"));
    });
}

py::object api_customize(const Backend& backend) {
    const py::object body = backend.body();
    const Target target(body);
    const py::float_ ping_ms = member(body, "ping_ms", 80);
    const py::float_ jitter_ms = member(body, "jitter_ms", 5);
    const py::float_ loss_pct = member(body, "loss_pct", 0);
    const py::object goal = member(body, "goal", "balanced");
    if (const char* refusal = target.refusal()) return err(backend, refusal);

    return answer_or_log(backend, "Failed to apply custom settings. Check logs for details.", [&] {
        const Backend::TuningLock lock(backend);
        const py::object operations =
            backend.core("generate_dynamic_profile")(target.guid, ping_ms, jitter_ms, loss_pct, goal);
        py::list plan_lines;
        for (const py::handle step : operations) {
            plan_lines.append(unpack(py::reinterpret_borrow<py::object>(step), 3)[2]);
        }
        const py::object errors = backend.core("_apply_settings")(operations);
        return finish_tuning(backend, target, py::dict("plan"_a = plan_lines, "errors"_a = errors),
                             py::dict("active_profile"_a = "custom"));
    });
}

py::object api_reset_settings(const Backend& backend) {
    const Target target(backend.body());
    if (const char* refusal = target.refusal()) return err(backend, refusal);

    return answer_or_log(backend, "Failed to reset settings. Check logs for details.", [&] {
        const Backend::TuningLock lock(backend);
        const ResetOutcome outcome = run_full_reset(backend, target.guid);
        if (!outcome.ran_to_end) return err(backend, outcome.message, internal_error);
        return finish_tuning(backend, target, py::dict("errors"_a = outcome.errors), py::dict());
    });
}

py::object api_use_settings(const Backend& backend) {
    const Target target(backend.body());
    if (const char* refusal = target.refusal()) return err(backend, refusal);

    const Backend::TuningLock lock(backend);
    return ok(backend, py::dict("log"_a = refresh(backend, target)));
}

}  // namespace kestrova::server
