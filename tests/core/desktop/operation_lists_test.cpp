// What the fixed operation lists leave on a PC, compared whole with the texts in fixtures/operations/. Each text
// holds the list step by step with what each step changed, and the failure lines of the same list on a PC that
// refuses everything. `make fixtures` rewrites them.

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/desktop/switch_plans.h"
#include "core/foundation/settings.h"
#include "core/plans/profiles.h"
#include "core/tuning/game/executables.h"
#include "core/tuning/game/latency_profiles.h"
#include "platform/strings.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/step_arguments.h"

namespace kestrova {
namespace {

using Change = simulated::Registry::Change;

constexpr std::string_view game_process_id = "4321";

std::string data_text(const RegistryValue& data) {
    if (const auto* number = std::get_if<std::uint32_t>(&data)) return fmt::format("{} (REG_DWORD)", *number);
    if (const auto* text = std::get_if<std::string>(&data)) return fmt::format("\"{}\" (REG_SZ)", *text);
    const auto& other = std::get<OtherData>(data);
    return other.qword ? fmt::format("{} (REG_QWORD)", *other.qword) : "(another type)";
}

std::string change_line(const Change& change) {
    switch (change.kind) {
        case Change::Kind::set_value:
            return fmt::format("set         {}  {} = {}", change.key, change.name, data_text(change.data));
        case Change::Kind::remove_value:
            return fmt::format("remove      {}  {}", change.key, change.name);
        case Change::Kind::create_key:
            return "create key  " + change.key;
        case Change::Kind::remove_key:
            return "remove key  " + change.key;
    }
    return {};
}

std::string arguments_text(const Step& step) {
    const std::vector<std::string> texts = argument_texts(step, '"');
    return texts.empty() ? "(none)" : join(texts, ", ");
}

/// One line for each, and the lines of a message that has several indented below its first.
std::string failure_lines(const std::vector<std::string>& lines) {
    if (lines.empty()) return " none\n";
    std::string text = "\n\n";
    for (const std::string& line : lines) {
        text += replace_all(line, "\n", "\n    ") + "\n";
    }
    return text;
}

/// Where each journal of the PC stood when a step began.
struct Marks {
    std::size_t changes = 0;
    std::size_t commands = 0;
    std::size_t events = 0;
};

Marks marks_of(const simulated::Pc& pc) {
    return {pc.registry.changes().size(), pc.commands.lines().size(), pc.system.journal().size()};
}

/// What the PC recorded from the marks on: the registry's changes, the commands, and the system's calls.
void render_since(std::string& text, const simulated::Pc& pc, const Marks& from, const Marks& to) {
    const auto changes = pc.registry.changes();
    for (std::size_t at = from.changes; at < to.changes; ++at) {
        text += "    " + change_line(changes[at]) + "\n";
    }
    const auto commands = pc.commands.lines();
    for (std::size_t at = from.commands; at < to.commands; ++at) {
        text += "    run         " + commands[at] + "\n";
    }
    const auto events = pc.system.journal();
    for (std::size_t at = from.events; at < to.events; ++at) {
        text += "    system      " + events[at] + "\n";
    }
}

/// The game runs, so that the steps for its process have one to act on.
void start_game(simulated::Pc& pc) {
    pc.commands.answer(").Id", {.out = std::string(game_process_id) + "\n"});
    pc.commands.answer("PriorityClass", {.out = "1\n"});
}

/// Refuses writing in both hives, or, where HKLM\SYSTEM is spared, at every key just below their roots but that one;
/// ends every command with status 1 and an error text; and refuses the timer.
void refuse(simulated::Pc& pc, bool spare_system_key) {
    if (!spare_system_key) {
        pc.registry.deny({Hive::local_machine, ""});
        pc.registry.deny({Hive::current_user, ""});
    } else {
        std::set<std::string> top_keys{R"(HKLM\SOFTWARE)", R"(HKCU\Software)"};
        for (const auto& [name, values] : pc.registry.snapshot()) {
            const std::size_t hive_end = name.find('\\');
            top_keys.insert(name.substr(0, name.find('\\', hive_end + 1)));
        }
        for (const std::string& key : top_keys) {
            if (lower(key) != R"(hklm\system)") pc.registry.deny(simulated::parse_key(key));
        }
    }
    pc.commands.answer("", {.status = 1, .err = std::string("Access is denied.")});
    const auto state = pc.system.state.lock();
    state->grants_timer_period = false;
    state->grants_timer_resolution = false;
}

struct Refusal {
    std::string_view title;
    bool spare_system_key;
};

constexpr Refusal refuses_everything{
    "On a PC that refuses everything: every registry write is denied, every command ends with status 1 and \"Access "
    "is denied.\", and the timer requests are refused",
    false};
constexpr Refusal refuses_all_but_system{"On a PC that refuses the same, but lets the program write below HKLM\\SYSTEM",
                                         true};

struct OperationList {
    std::string name;
    /// The list's builder, or the setter that runs steps of its own, as called.
    std::string title;
    std::function<Operations(const std::string& guid)> build;
    /// What the PC holds before the list runs, where that is no fresh PC.
    std::string prepared_by;
    std::function<void(Machine&, const std::string& guid)> prepare;
    std::vector<Refusal> refusals{refuses_everything};
};

void PrintTo(const OperationList& list, std::ostream* out) {
    *out << list.name;
}

/// A setter that runs steps of its own, as a list of one step named by its call.
template <auto Setter>
std::function<Operations(const std::string&)> latency_profile(std::string_view name, bool enable) {
    return [=](const std::string& guid) {
        return Operations{
            step<Setter>(fmt::format("{}(guid, \"javaw.exe\", {})", name, enable), guid, game_executable, enable)};
    };
}

/// The values of the switch tabs as the window reads them, with every box ticked or none, and the default inputs.
ui::Values switch_values(bool ticked) {
    ui::Values values{{"-MAX_SYNRETX-", ticked}};
    const Json defaults = _get_default_settings();
    for (const auto& [key, value] : defaults.items()) {
        if (value.is_boolean()) values[key] = ticked;
        if (value.is_string()) values[key] = value.get<std::string>();
    }
    return values;
}

Operations apply_all(const std::string& guid, bool ticked) {
    const ui::Values values = switch_values(ticked);
    return desktop::apply_all_plan(guid, simulated::wired_adapter.alias, values,
                                   desktop::read_switch_numbers(values).value());
}

const std::vector<OperationList> operation_lists{
    {"profile_recommended", "apply_profile_recommended(guid)", apply_profile_recommended},
    {"profile_extreme_low_latency", "apply_profile_extreme_low_latency(guid)", apply_profile_extreme_low_latency},
    {"profile_maximum_stability", "apply_profile_maximum_stability(guid)", apply_profile_maximum_stability},
    {"profile_maximize_kb", "apply_profile_maximize_kb(guid)", apply_profile_maximize_kb},
    {"extreme_delay_on",
     "set_extreme_delay_profile, turned on",
     latency_profile<set_extreme_delay_profile>("set_extreme_delay_profile", true),
     {},
     {},
     {refuses_everything, refuses_all_but_system}},
    {"extreme_delay_off",
     "set_extreme_delay_profile, turned off",
     latency_profile<set_extreme_delay_profile>("set_extreme_delay_profile", false),
     "the same profile turned on",
     [](Machine& machine, const std::string& guid) { set_extreme_delay_profile(machine, guid, game_executable, true); },
     {refuses_everything, refuses_all_but_system}},
    {"extreme_low_latency_on",
     "set_extreme_low_latency_profile, turned on",
     latency_profile<set_extreme_low_latency_profile>("set_extreme_low_latency_profile", true),
     {},
     {},
     {refuses_everything, refuses_all_but_system}},
    {"extreme_low_latency_off",
     "set_extreme_low_latency_profile, turned off",
     latency_profile<set_extreme_low_latency_profile>("set_extreme_low_latency_profile", false),
     "the same profile turned on",
     [](Machine& machine, const std::string& guid) {
         set_extreme_low_latency_profile(machine, guid, game_executable, true);
     },
     {refuses_everything, refuses_all_but_system}},
    {"apply_all_every_box", "apply-all, with every box ticked and the default inputs",
     [](const std::string& guid) { return apply_all(guid, true); }},
    {"apply_all_no_box", "apply-all, with no box ticked and the default inputs",
     [](const std::string& guid) { return apply_all(guid, false); }},
    {"reset_all", "reset-all", desktop::reset_all_plan, "apply-all with every box ticked",
     [](Machine& machine, const std::string& guid) { _apply_settings(machine, apply_all(guid, true)); }},
};

class OperationLists : public PcTest, public testing::WithParamInterface<OperationList> {
protected:
    /// A PC as the list finds it. Its journals keep what the preparation did, ahead of the list's first mark.
    void prepare(const OperationList& list) {
        pc.reset();
        machine.timer.set({});
        start_game(pc);
        if (list.prepare) list.prepare(machine, guid);
    }

    std::string applied(const OperationList& list) {
        prepare(list);
        const Operations operations = list.build(guid);
        std::string text =
            fmt::format("{}: {} step{}\n\n", list.title, operations.size(), operations.size() == 1 ? "" : "s");
        text += list.prepare ? fmt::format("On the PC that {} left", list.prepared_by) : "On a fresh PC";
        text += fmt::format(", where the game runs as process {}:\n\n", game_process_id);

        // Each step is run as the list's own, and records where the journals stood.
        std::vector<Marks> marks;
        Operations marked;
        for (const Step& each : operations) {
            Step copy = each;
            copy.run = [this, &marks, run = each.run](Machine& machine) {
                marks.push_back(marks_of(pc));
                return run(machine);
            };
            marked.push_back(std::move(copy));
        }
        const std::vector<std::string> errors = _apply_settings(machine, marked);
        marks.push_back(marks_of(pc));

        // Only a step that ran has marks on both sides.
        const std::size_t ran = marks.size() - 1;
        if (ran != operations.size()) {
            ADD_FAILURE() << fmt::format("{} stopped after {} of its {} steps.", list.title, ran, operations.size());
        }
        for (std::size_t at = 0; at < std::min(ran, operations.size()); ++at) {
            text += fmt::format("{:2}  {}\n    with        {}\n", at + 1, operations[at].error_msg_prefix,
                                arguments_text(operations[at]));
            render_since(text, pc, marks[at], marks[at + 1]);
        }
        return text + "\nFailure lines:" + failure_lines(errors);
    }

    std::string refused(const OperationList& list, const Refusal& refusal) {
        prepare(list);
        refuse(pc, refusal.spare_system_key);
        return fmt::format("\n{}, the failure lines:", refusal.title) +
               failure_lines(_apply_settings(machine, list.build(guid)));
    }
};

TEST_P(OperationLists, LeaveWhatTheirFixtureHolds) {
    const OperationList& list = GetParam();
    std::string text = applied(list);
    for (const Refusal& refusal : list.refusals) {
        text += refused(list, refusal);
    }
    expect_fixture("tests/core/desktop/fixtures/operations/" + list.name + ".txt", text);
}

INSTANTIATE_TEST_SUITE_P(Fixed, OperationLists, testing::ValuesIn(operation_lists),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kestrova
