#include "core/desktop/plan_dialog.h"

#include <fmt/format.h>

#include <cmath>
#include <numeric>
#include <stdexcept>

#include "core/desktop/choices.h"
#include "core/desktop/dialog_layouts.h"
#include "core/desktop/popups.h"
#include "core/foundation/language.h"
#include "core/plans/dynamic_plan.h"
#include "platform/strings.h"

namespace kestrova::desktop {
namespace {

constexpr Choice<std::string_view> optimization_goals[] = {
    {"app.profiles.low_latency", "low_latency"}, {"manual.custom_engine.goal_hitreg", "hitreg_priority"},
    {"app.profiles.stability", "stability"},     {"app.profiles.kb_delay", "kb_delay"},
    {"app.profiles.recommended", "balanced"},
};

/// In per cent.
constexpr Choice<double> loss_options[] = {
    {"manual.custom_engine.loss_options.none", 0},  {"manual.custom_engine.loss_options.very_low", 0.5},
    {"manual.custom_engine.loss_options.low", 2},   {"manual.custom_engine.loss_options.medium", 5},
    {"manual.custom_engine.loss_options.high", 10},
};

constexpr double assumed_jitter_ms = 5;

struct Latency {
    double ping_ms;
    double jitter_ms;
};

/// Reads "80", or a range such as "80-100", whose half width is the jitter.
std::optional<Latency> parse_ping(std::string_view ping_input) {
    const std::vector<std::string> ends = split(ping_input, "-");
    const auto first = parse_real(ends.front());
    const auto last = parse_real(ends.back());
    if (!first || !last || ends.size() > 2) return std::nullopt;
    if (ends.size() == 1) return Latency{*first, assumed_jitter_ms};
    return Latency{std::midpoint(*first, *last), std::abs(*last - *first) / 2};
}

struct PlanRequest {
    Latency latency;
    double loss_pct;
    /// The text chosen. Its goal is looked up as the plan is made.
    std::string goal_name;
};

/// A goal that is none of the choices is no mistake of the player's, but an error, which names the text.
std::string_view goal_key(const Application& app, const std::string& goal_name) {
    if (const auto key = chosen(app, optimization_goals, goal_name)) return *key;
    throw std::out_of_range(fmt::format("'{}'", goal_name));
}

/// Nothing for a ping that does not read, or a loss that is none of the choices.
std::optional<PlanRequest> read_request(const Application& app, const ui::Values& values) {
    const auto text = [&](std::string_view key) { return ui::value_of<std::string>(values, key); };
    const auto latency = parse_ping(text("-CUSTOM_PING-"));
    const auto loss_pct = chosen(app, loss_options, text("-CUSTOM_LOSS-"));
    if (!latency || !loss_pct) return std::nullopt;
    return PlanRequest{*latency, *loss_pct, text("-CUSTOM_GOAL-")};
}

std::string plan_text(const Application& app, const PlanRequest& request, const Operations& operations) {
    const std::string metrics = fmt::format(
        fmt::runtime(t(app, "manual.plan.metrics")), fmt::arg("ping_ms", request.latency.ping_ms),
        fmt::arg("jitter_ms", request.latency.jitter_ms), fmt::arg("loss_pct", number_text(request.loss_pct)));
    std::string text = fmt::format("{}\n{} {}\n{}\n\n", t(app, "manual.plan.header"), t(app, "manual.plan.goal"),
                                   request.goal_name, metrics);
    for (const Step& planned : operations) {
        text += "- " + planned.error_msg_prefix + "\n";
    }
    return text;
}

bool confirm_plan(Application& app, const std::string& text) {
    const auto confirm_window = app.toolkit.open(plan_preview_definition(app, text));
    return confirm_window->read().key == t(app, "manual.plan.btn_apply");
}

void apply_plan(WindowState& state, const Operations& operations) {
    Application& app = state.app;
    popup_notice(app, {t(app, "manual.status.applying")});
    const auto errors = _apply_settings(app.machine, operations);
    if (errors.empty()) {
        popup(app, {t(app, "manual.status.success")});
    } else {
        popup_scrolled(app, {t(app, "manual.status.error"), join(errors, "\n")}, {90, 20});
    }
    save_active_profile(state, "custom");
    refresh_and_show_status(state);
}

/// True once a plan has run. Otherwise the dialog goes on as the player left it.
bool offer_plan(WindowState& state, const ui::Values& values) {
    Application& app = state.app;
    const auto request = read_request(app, values);
    if (!request) {
        popup_error(app, {t(app, "manual.error.invalid_input.title"), t(app, "manual.error.invalid_input.body")});
        return false;
    }
    try {
        const Operations operations =
            generate_dynamic_profile(app, state.selected_guid.value(), request->latency.ping_ms,
                                     request->latency.jitter_ms, request->loss_pct, goal_key(app, request->goal_name));
        if (!confirm_plan(app, plan_text(app, *request, operations))) return false;
        apply_plan(state, operations);
        return true;
    } catch (const std::exception& error) {
        popup_error(app,
                    {t(app, "manual.error.generic.title"),
                     fmt::format(fmt::runtime(t(app, "manual.error.generic.body")), fmt::arg("error", error.what()))});
        return false;
    }
}

}  // namespace

void run_plan_dialog(WindowState& state) {
    Application& app = state.app;
    const auto custom_window = app.toolkit.open(
        plan_dialog_definition(app, choice_texts(app, loss_options), choice_texts(app, optimization_goals)));
    while (true) {
        const ui::Event event = custom_window->read();
        if (event.closed() || event.key == t(app, "manual.custom_engine.btn_cancel")) return;
        if (event.key == "-GENERATE_PLAN-" && offer_plan(state, event.values)) return;
    }
}

}  // namespace kestrova::desktop
