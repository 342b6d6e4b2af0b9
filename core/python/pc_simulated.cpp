#include <filesystem>

#include "core/foundation/constants.h"
#include "core/python/pc.h"
#include "core/python/table.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/python/printing_toolkit.h"
#include "platform/simulated/pc.h"

namespace kestrova::python {

template <>
py::object to_python(const OtherData& data) {
    return to_python(data.qword);
}

namespace {

/// The simulated PC's drive: the folder "KestrovaSimulatedPc" beside the settings, in APPDATA or, where that is unset,
/// in the working folder of the load. Windows' folders for programs, shortcuts and temporary files lie in it, spelt
/// with this system's separators. So the program writes nowhere else, unless its caller names the place.
class Disk {
public:
    explicit Disk(kestrova::Environment& process)
        : root_(to_text(std::filesystem::absolute(
              to_path(join_path(process.get("APPDATA").value_or(""), "KestrovaSimulatedPc"))))) {}

    std::string operator/(std::string_view folder) const { return join_path(root_, folder); }

    /// The variables that name folders, as Windows sets them.
    std::map<std::string, std::string, std::less<>> variables() const {
        return {{"ALLUSERSPROFILE", *this / "ProgramData"},
                {"PROGRAMFILES", *this / "Program Files"},
                {"PUBLIC", *this / "Users/Public"},
                {"TEMP", *this / "Temp"}};
    }

    std::map<int, std::string> special_folders() const {
        return {{CSIDL_COMMON_PROGRAMS, *this / "ProgramData/Microsoft/Windows/Start Menu/Programs"},
                {CSIDL_COMMON_DESKTOPDIRECTORY, *this / "Users/Public/Desktop"}};
    }

    /// Creates every folder that the variables and the special folders name, as Windows has them before any program
    /// runs. One that cannot be created is left missing, for the program to meet as it would on such a PC.
    void make_standing_folders() const {
        std::error_code ignored;
        for (const auto& [name, folder] : variables()) {
            std::filesystem::create_directories(to_path(folder), ignored);
        }
        for (const auto& [id, folder] : special_folders()) {
            std::filesystem::create_directories(to_path(folder), ignored);
        }
    }

private:
    std::string root_;
};

/// The process's variables, except those that name the folders of Windows: they lie on the simulated PC's disk.
class SimulatedEnvironment final : public kestrova::Environment {
public:
    SimulatedEnvironment(kestrova::Environment& process, const Disk& disk)
        : process_(process), folders_(disk.variables()) {}

    std::optional<std::string> get(const std::string& name) override {
        const auto folder = folders_.find(name);
        return folder == folders_.end() ? process_.get(name) : folder->second;
    }

    void unset(const std::string& name) override { process_.unset(name); }

private:
    kestrova::Environment& process_;
    const std::map<std::string, std::string, std::less<>> folders_;
};

struct SimulatedPc {
    SimulatedPc(kestrova::Environment& process, kestrova::Console& console)
        : disk(process),
          environment(process, disk),
          machine{pc.registry, pc.commands, pc.system, environment, console},
          toolkit(console) {
        reset();
    }

    /// The disk is used from the first call into the engine after the load or a reset, which themselves write nothing.
    void use() {
        const auto made = disk_made.lock();
        if (*made) return;
        disk.make_standing_folders();
        *made = true;
    }

    void reset() {
        disk_made.set(false);
        pc.reset();
        {
            const auto system = pc.system.state.lock();
            system->special_folders = disk.special_folders();
            // Downloads are real here, so they have to be timed for real.
            system->clock_runs = true;
        }
        machine.timer.set({});
    }

    const Disk disk;
    /// Whether the disk has its standing folders since the load or the last reset.
    Synchronized<bool> disk_made{false};
    SimulatedEnvironment environment;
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

/// The type of the data as Windows names it; None for one that the registry does not tell apart.
py::object type_of(const RegistryValue& data) {
    if (std::holds_alternative<std::uint32_t>(data)) return py::str("REG_DWORD");
    if (std::holds_alternative<std::string>(data)) return py::str("REG_SZ");
    if (std::get<OtherData>(data).qword) return py::str("REG_QWORD");
    return py::none();
}

/// Each change as a tuple: "set" with the key, the value's name, its data and its type; "remove" with the key and the
/// name; "create key" or "remove key" with the key alone.
py::object changes_of(const simulated::Registry& registry) {
    using Kind = simulated::Registry::Change::Kind;
    py::list changes;
    for (const auto& change : registry.changes()) {
        switch (change.kind) {
            case Kind::set_value:
                changes.append(py::make_tuple("set", to_str(change.key), to_str(change.name), to_python(change.data),
                                              type_of(change.data)));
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
    // The seconds that each command of `commands` was given, None for one that was waited for to its end or started.
    const auto time_limits = [&pc] {
        py::list seconds;
        for (const Commands::TimeLimit& limit : pc.commands.limits()) {
            seconds.append(limit ? py::object(py::float_(std::chrono::duration<double>(*limit).count())) : py::none());
        }
        return seconds;
    };
    define(controls, "time_limits", time_limits);
    // As while another program has a file open: the coming reads of a file, and renames over one, are refused.
    const auto hold_files = [&pc](std::int64_t reads, std::int64_t replaces) {
        const auto system = pc.system.state.lock();
        system->refused_reads = narrowed<int>(reads);
        system->refused_replaces = narrowed<int>(replaces);
    };
    define_unlocked(controls, "hold_files", hold_files, small_integer("reads"), small_integer("replaces", 0));
    define_unlocked(controls, "answer", answer, text("fragment"), outcome("status"), tool_output("stdout", ""),
                    tool_output("stderr", ""));
    return controls;
}

}  // namespace

TunedPc attach_pc(py::handle module, kestrova::Environment& environment, kestrova::Console& console) {
    SimulatedPc& simulation = *new SimulatedPc(environment, console);
    module.attr("_simulated_pc") = controls_of(simulation);
    return {simulation.machine, simulation.toolkit, [&simulation] { simulation.use(); }};
}

}  // namespace kestrova::python
