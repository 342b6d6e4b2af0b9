#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "core/foundation/machine.h"
#include "core/foundation/numbers.h"
#include "core/foundation/result.h"

namespace kestrova {

/// A step's argument as the plan wrote it. An integer that a player typed may be of any size.
using Argument = std::variant<std::monostate, bool, std::int64_t, double, std::string, LooseInteger>;

/// Tells setters apart, whatever their parameters.
using SetterId = const void*;

template <auto Setter>
SetterId setter_id() {
    static char identity;
    return &identity;
}

/// One call of a setter with fixed arguments, not yet made.
struct Step {
    SetterId func = nullptr;
    std::vector<Argument> args;
    /// One line that names the step in a preview and in its failure line.
    std::string error_msg_prefix;
    std::function<ResultPair(Machine&)> run;
};

using Operations = std::vector<Step>;

/// The values of a setter's last parameters, for steps that leave them out. Specialised beside the setter, only where
/// a plan leaves arguments out, and built from the named constants that the setter's parameters and binding use.
template <auto Setter>
inline constexpr std::tuple<> default_arguments{};

namespace detail {

/// The form in which a step keeps an argument.
template <class T>
auto stored(T value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return std::int64_t{value};
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(value);
    } else {
        return value;
    }
}

template <class T>
Argument to_argument(const T& value) {
    if constexpr (std::is_same_v<T, std::nullopt_t>) {
        return std::monostate{};
    } else if constexpr (std::is_same_v<T, Number>) {
        return std::visit([](auto number) { return Argument(number); }, value);
    } else {
        return Argument(std::in_place_type<T>, value);
    }
}

template <class... Parameters, class Defaults, class... Given>
ResultPair call(ResultPair (*setter)(Machine&, Parameters...), Machine& machine, const Defaults& defaults,
                const Given&... given) {
    if constexpr (sizeof...(Given) == sizeof...(Parameters)) {
        // The braces refuse a number for a flag, and a real for an integer.
        return setter(machine, std::remove_cvref_t<Parameters>{given}...);
    } else {
        constexpr std::size_t missing = sizeof...(Parameters) - sizeof...(Given);
        return call(setter, machine, defaults, given..., std::get<std::tuple_size_v<Defaults> - missing>(defaults));
    }
}

}  // namespace detail

/// A step that calls `Setter(machine, arguments...)`. The compiler checks the arguments.
template <auto Setter, class... Arguments>
Step step(std::string description, Arguments... arguments) {
    return {setter_id<Setter>(),
            {detail::to_argument(detail::stored(arguments))...},
            std::move(description),
            [... kept = detail::stored(arguments)](Machine& machine) {
                return detail::call(Setter, machine, default_arguments<Setter>, kept...);
            }};
}

/// How a runner words a step that reported failure and one that threw: formats of the description and the message.
struct FailureWording {
    std::string_view failed;
    std::string_view threw;
};

/// Runs every step in order and gives one line for each that failed. What is no std::exception ends the run.
std::vector<std::string> run_operations(Machine& machine, const Operations& operations, const FailureWording& wording);

/// Runs the steps, with failure lines of the form "description: message".
std::vector<std::string> _apply_settings(Machine& machine, const Operations& operations);

}  // namespace kestrova
