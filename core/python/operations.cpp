#include "core/python/operations.h"

#include <fmt/format.h>

namespace kestrova::python {
namespace {

/// Takes the GUID's place while a plan is built. No argument that a plan writes itself holds a NUL.
const std::string guid_marker("\0guid", 5);

struct ArgumentMaker {
    py::handle guid;

    py::object operator()(const std::string& word) const {
        return word == guid_marker ? to_python(guid) : to_str(word);
    }
    py::object operator()(const LooseInteger& loose) const { return py::int_(to_str(loose.text())); }
    py::object operator()(const auto& plain) const { return to_python(plain); }
};

/// As an assignment to `count` names takes a value apart.
std::vector<py::object> unpack(py::handle value, std::size_t count) {
    std::vector<py::object> items;
    for (const py::handle item : value) {
        if (items.size() == count)
            raise(PyExc_ValueError, fmt::format("too many values to unpack (expected {})", count));
        items.push_back(to_python(item));
    }
    if (items.size() < count) {
        raise(PyExc_ValueError, fmt::format("not enough values to unpack (expected {}, got {})", count, items.size()));
    }
    return items;
}

ResultPair call_step(py::handle function, const py::object& arguments) {
    const std::vector<py::object> pair = unpack(call_with(function, py::tuple(arguments), py::dict()), 2);
    if (is_true(pair[0])) return {true, {}};
    return {false, text_of(pair[1])};
}

/// A list can hold a run of itself. That recursion makes no Python frames, and so exhausts the stack before it reaches
/// any limit of the interpreter's.
class NestedRun {
public:
    NestedRun() {
        if (depth_ == max_depth) raise(PyExc_RecursionError, "operation lists are nested too deeply");
        ++depth_;
    }
    ~NestedRun() { --depth_; }
    NestedRun(const NestedRun&) = delete;
    NestedRun& operator=(const NestedRun&) = delete;

private:
    static constexpr int max_depth = 100;
    static inline thread_local int depth_ = 0;
};

std::vector<std::string> run_entries(Machine& machine, Runner runner, py::handle operations) {
    const NestedRun nested;
    std::vector<std::string> errors;
    for (const py::handle entry : operations) {
        const std::vector<py::object> triple = unpack(entry, 3);
        const auto run = [&triple](Machine&) { return with_python([&] { return call_step(triple[0], triple[1]); }); };
        // A runner takes no lock, and each of the module's own functions releases the interpreter's by itself.
        for (std::string& line : runner(machine, {{.error_msg_prefix = text_of(triple[2]), .run = run}})) {
            errors.push_back(std::move(line));
        }
    }
    return errors;
}

}  // namespace

py::list plan_for(const Table& table, py::handle guid, const std::function<Operations(const std::string&)>& build) {
    py::list plan;
    for (const Step& planned : without_python([&] { return build(guid_marker); })) {
        py::list arguments;
        for (const Argument& argument : planned.args) {
            arguments.append(std::visit(ArgumentMaker{guid}, argument));
        }
        plan.append(
            py::make_tuple(table.function_of(planned.func), py::tuple(arguments), to_str(planned.error_msg_prefix)));
    }
    return plan;
}

void add_runner(Table& table, const char* name, Runner runner) {
    const auto run = [&table, runner](py::handle operations) {
        return run_entries(table.app.machine, runner, operations);
    };
    table.define(name, run, anything("operations"));
}

}  // namespace kestrova::python
