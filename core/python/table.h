#pragma once

// How functions are put into the module, one row each.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/foundation/application.h"
#include "core/foundation/operations.h"
#include "core/python/json.h"
#include "core/python/parameters.h"

namespace kestrova::python {

template <>
inline py::object to_python(const ResultPair& result) {
    return to_python(std::pair(result.success, result.msg));
}

namespace detail {

using SlotsBody = std::function<py::object(const std::vector<py::object>& arguments)>;

void define_with_slots(py::handle scope, const char* name, std::vector<Slot> slots, SlotsBody body);

template <class Body, class... T, std::size_t... Index>
SlotsBody converting(Body body, std::index_sequence<Index...>, const Parameter<T>&... parameters) {
    return [body, parameters...]([[maybe_unused]] const std::vector<py::object>& arguments) -> py::object {
        // The braces convert from left to right, so that the first bad argument is the one that is named.
        const std::tuple<T...> values{parameters.take(arguments[Index], parameters.slot.name)...};
        if constexpr (std::is_void_v<std::invoke_result_t<Body, const T&...>>) {
            std::apply(body, values);
            return py::none();
        } else {
            return to_python(std::apply(body, values));
        }
    };
}

}  // namespace detail

/// Sets a function on `scope` that converts its arguments, calls `body` under the interpreter lock and converts the
/// result. An ExitRequest leaves it as SystemExit.
template <class Body, class... T>
void define(py::handle scope, const char* name, Body body, const Parameter<T>&... parameters) {
    detail::define_with_slots(scope, name, {parameters.slot...},
                              detail::converting(body, std::index_sequence_for<T...>(), parameters...));
}

/// `body`, run without the interpreter lock.
template <class... T, class Body>
auto unlocked(Body body) {
    return [body](const T&... values) { return without_python([&] { return body(values...); }); };
}

/// As `define`, but `body` runs without the interpreter lock.
template <class Body, class... T>
void define_unlocked(py::handle scope, const char* name, Body body, const Parameter<T>&... parameters) {
    define(scope, name, unlocked<T...>(body), parameters...);
}

/// The engine's functions in the module.
class Table {
public:
    Table(py::handle core, Application& application, std::function<void()> before_use)
        : module(core), app(application), before_use_(std::move(before_use)) {}

    /// As `define`, on the module. The PC learns of each call before `body` runs.
    template <class Body, class... T>
    void define(const char* name, Body body, const Parameter<T>&... parameters) {
        const auto used = [this, body](const T&... values) {
            before_use_();
            return body(values...);
        };
        python::define(module, name, used, parameters...);
    }

    /// A function that takes the machine or the application, and then the parameters. It runs without the interpreter
    /// lock.
    template <class Function, class... T>
    void add(const char* name, Function function, const Parameter<T>&... parameters) {
        define(name, unlocked<T...>(on_engine<T...>(function)), parameters...);
    }

    /// As `add`, for a function that answers with a result pair alone, and so never raises. An argument that its rule
    /// refuses gives the failure pair, with the reason behind `failure_prefix`, and the function does not run.
    template <class Function, class... T>
    void add_answering(const char* name, std::string_view failure_prefix, Function function,
                       const Parameter<T>&... parameters) {
        const auto body = [prefix = std::string(failure_prefix), engine = unlocked<T...>(on_engine<T...>(function)),
                           parameters...](const Given<T>&... given) -> ResultPair {
            std::optional<std::tuple<T...>> values;
            try {
                // The braces convert from left to right, so that the first bad argument is the one that is named.
                values.emplace(std::tuple<T...>{taken(parameters, given)...});
            } catch (const Refusal& refusal) {
                return {false, prefix + refusal.what()};
            }
            return std::apply(engine, *values);
        };
        define(name, body, Parameter<py::handle>{parameters.slot, anything.take}...);
    }

    /// A function that can be a step of a plan.
    template <auto Setter, class... T>
    void setter(const char* name, const Parameter<T>&... parameters) {
        setter_names_[setter_id<Setter>()] = name;
        add(name, Setter, parameters...);
    }

    /// What the module binds now under the setter's name.
    py::object function_of(SetterId id) const { return module.attr(setter_names_.at(id)); }

    const py::handle module;
    Application& app;

private:
    template <class>
    using Given = py::handle;

    /// Calls the function with the machine or the application.
    template <class... T, class Function>
    auto on_engine(Function function) {
        return [this, function](const T&... values) {
            if constexpr (std::is_invocable_v<Function, Machine&, const T&...>) {
                return function(app.machine, values...);
            } else {
                return function(app, values...);
            }
        };
    }

    const std::function<void()> before_use_;
    std::map<SetterId, const char*> setter_names_;
};

}  // namespace kestrova::python
