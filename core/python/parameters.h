#pragma once

// The rules by which an argument from Python becomes a value of the engine. A table names a parameter by its rule:
// `flag("enable")`, or with a default `integer("count", 5)`.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/numbers.h"
#include "platform/python/interpreter.h"

namespace kestrova::python {

struct Slot {
    const char* name;
    /// Null when the argument is required.
    py::object fallback;
};

template <class T>
struct Parameter {
    Slot slot;
    T (*take)(py::handle value, const char* name);
};

template <class T>
struct Rule {
    T (*take)(py::handle value, const char* name);

    Parameter<T> operator()(const char* name) const { return {{name, {}}, take}; }

    template <class Default>
    Parameter<T> operator()(const char* name, const Default& fallback) const {
        return {{name, to_python(fallback)}, take};
    }
};

/// Any value, by its truth.
extern const Rule<bool> flag;

/// A `str`, and nothing else.
extern const Rule<std::string> text;
extern const Rule<std::optional<std::string>> text_or_none;
/// A list or a tuple of them.
extern const Rule<std::vector<std::string>> texts;
/// Any value, in its text form.
extern const Rule<std::string> any_text;
/// A setter's GUID, which goes into a key path as only a `str` can. Anything else becomes a text that no key path
/// takes and no adapter has, so that the setter's own guard refuses it before anything is opened or written.
extern const Rule<std::string> key_guid;
extern const Rule<std::string> bytes;

/// Any number, truncated toward zero. A text is refused, whatever it holds.
extern const Rule<LooseInteger> integer;
/// The same, for one that has to fit 64 bits.
extern const Rule<std::int64_t> small_integer;
/// Whatever `int()` takes. For anything else the setter fails, with the reason that `int()` gave.
extern const Rule<LooseInteger> any_integer;

extern const Rule<double> real;
/// A real, unless it is an integer, of any size. What fits neither is not-a-number, and the setter's to deal with.
extern const Rule<Number> any_number;

/// A `dict`, and no subclass of it.
extern const Rule<py::dict> dictionary;
extern const Rule<py::handle> anything;

/// Raises the TypeError for an argument of the wrong kind.
[[noreturn]] void refuse(py::handle value, const char* name, const char* expected);

/// An argument that its rule does not take, for a function that answers that in its result. The text names it.
struct Refusal : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

/// Throws Refusal with the text of the std::exception that is being handled.
[[noreturn]] void refuse_for_result(const char* name);

/// The argument as the parameter's rule takes it. Throws Refusal where the rule would raise an ordinary error; an
/// interrupt or an exit request passes.
template <class T>
T taken(const Parameter<T>& parameter, py::handle value) {
    try {
        return with_python([&] { return parameter.take(value, parameter.slot.name); });
    } catch (const std::exception&) {
        refuse_for_result(parameter.slot.name);
    }
}

/// Throws std::out_of_range for an integer that the type cannot hold.
template <std::integral T>
T narrowed(std::int64_t value) {
    if (!std::in_range<T>(value)) throw std::out_of_range(std::to_string(value) + " is out of range");
    return static_cast<T>(value);
}

/// Throws std::out_of_range for seconds that are negative, not finite, or more than some weeks.
inline std::chrono::milliseconds time_limit(double seconds) {
    return std::chrono::milliseconds(narrowed<std::uint32_t>(truncate(seconds * 1000)));
}

/// The argument for each slot, in order. Raises TypeError for a call that does not fit.
std::vector<py::object> fill_slots(const char* function, const std::vector<Slot>& slots, const py::tuple& arguments,
                                   const py::dict& keywords);

}  // namespace kestrova::python
