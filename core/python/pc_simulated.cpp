#include "core/python/pc.h"
#include "core/python/table.h"
#include "platform/python/printing_toolkit.h"
#include "platform/simulated/pc.h"

namespace kestrova::python {

template <>
py::object to_python(const OtherData& data) {
    return to_python(data.qword);
}

namespace {

struct SimulatedPc {
    SimulatedPc(kestrova::Environment& environment, kestrova::Console& console)
        : machine{pc.registry, pc.commands, pc.system, environment, console}, toolkit(console) {
        reset();
    }

    void reset() {
        pc.reset();
        // Downloads are real here, so they have to be timed for real.
        pc.system.state.lock()->clock_runs = true;
        machine.timer.set({});
    }

    simulated::Pc pc;
    Machine machine;
    PrintingToolkit toolkit;
};

using ToolOutput = decltype(simulated::Answer::out);

const Rule<KeyPath> registry_key{
    [](py::handle value, const char* name) { return simulated::parse_key(text.take(value, name)); }};

const Rule<RegistryValue> registry_data{[](py::handle value, const char* name) -> RegistryValue {
    if (PyUnicode_Check(value.ptr())) return text_of(value);
    return narrowed<std::uint32_t>(small_integer.take(value, name));
}};

const Rule<ToolOutput> tool_output{[](py::handle value, const char* name) -> ToolOutput {
    if (PyUnicode_Check(value.ptr())) return text_of(value);
    return simulated::Bytes{bytes.take(value, name)};
}};

const Rule<simulated::Answer> outcome{[](py::handle value, const char* name) -> simulated::Answer {
    if (value.is_none()) return {.failure = simulated::Answer::Failure::not_found};
    if (value.is(py::handle(PyExc_TimeoutError))) return {.failure = simulated::Answer::Failure::timed_out};
    return {.status = small_integer.take(value, name)};
}};

/// Each change as a tuple: "set" with the key, the value's name and its data; "remove" with the key and the name;
/// "create key" or "remove key" with the key alone.
py::object changes_of(const simulated::Registry& registry) {
    using Kind = simulated::Registry::Change::Kind;
    py::list changes;
    for (const auto& change : registry.changes()) {
        switch (change.kind) {
            case Kind::set_value:
                changes.append(py::make_tuple("set", to_str(change.key), to_str(change.name), to_python(change.data)));
                break;
            case Kind::remove_value:
                changes.append(py::make_tuple("remove", to_str(change.key), to_str(change.name)));
                break;
            case Kind::create_key:
                changes.append(py::make_tuple("create key", to_str(change.key)));
                break;
            case Kind::remove_key:
                changes.append(py::make_tuple("remove key", to_str(change.key)));
                break;
        }
    }
    return changes;
}

py::object controls_of(SimulatedPc& simulation) {
    simulated::Pc& pc = simulation.pc;
    const auto set_value = [&pc](const KeyPath& key, const std::string& name, const RegistryValue& data) {
        pc.registry.put(key, {{name, data}});
    };
    const auto answer = [&pc](const std::string& fragment, const simulated::Answer& ending, const ToolOutput& out,
                              const ToolOutput& err) {
        pc.commands.answer(fragment, {ending.status, out, err, ending.failure});
    };

    const py::object controls = checked(PyModule_New("core._simulated_pc"));
    define_unlocked(controls, "reset", [&simulation] { simulation.reset(); });
    define_unlocked(controls, "registry", [&pc] { return pc.registry.snapshot(); });
    define(controls, "changes", [&pc] { return changes_of(pc.registry); });
    define_unlocked(controls, "set_value", set_value, registry_key("key"), text("name"), registry_data("data"));
    define_unlocked(
        controls, "deny", [&pc](const KeyPath& key) { pc.registry.deny(key); }, registry_key("key"));
    define_unlocked(controls, "commands", [&pc] { return pc.commands.journal(); });
    define_unlocked(controls, "answer", answer, text("fragment"), outcome("status"), tool_output("stdout", ""),
                    tool_output("stderr", ""));
    return controls;
}

}  // namespace

TunedPc attach_pc(py::handle module, kestrova::Environment& environment, kestrova::Console& console) {
    SimulatedPc& simulation = *new SimulatedPc(environment, console);
    module.attr("_simulated_pc") = controls_of(simulation);
    return {simulation.machine, simulation.toolkit};
}

}  // namespace kestrova::python
