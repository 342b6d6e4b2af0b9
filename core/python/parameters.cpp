/*
 * Turns the arguments of a Python call into values of the engine. `fill_slots` first lines up
 * positional and keyword arguments with a function's slots, and then the `take` function of each
 * parameter's rule converts one object. Most of the converters check the kind first and raise
 * through `refuse`, while `take_any_integer` and `take_any_number` fold ordinary failures into the
 * value that they return. Integers pass through `small_value`, and fall back on `large_integer`
 * for what 64 bits cannot hold.
 */
#include "core/python/parameters.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace kestrova::python {
namespace {

std::string take_text(py::handle value, const char* name) {
    if (!PyUnicode_Check(value.ptr())) refuse(value, name, "str");
    return text_of(value);
}

std::optional<std::string> take_text_or_none(py::handle value, const char* name) {
    if (value.is_none()) return std::nullopt;
    return take_text(value, name);
}

std::vector<std::string> take_texts(py::handle value, const char* name) {
    // A `str` can be iterated too, so without this check "ab" would be taken as the texts "a" and
    // "b".
    if (!PyList_Check(value.ptr()) && !PyTuple_Check(value.ptr())) refuse(value, name, "list");
    std::vector<std::string> taken;
    for (const py::handle item : value) {
        taken.push_back(take_text(item, name));
    }
    return taken;
}

std::string take_bytes(py::handle value, const char* name) {
    if (!PyBytes_Check(value.ptr())) refuse(value, name, "bytes");
    return py::reinterpret_borrow<py::bytes>(value);
}

/// Nothing beyond 64 bits.
std::optional<std::int64_t> small_value(py::handle integer) {
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
    // -1 is ambiguous: it stands for an error, for an overflow, or for the integer -1 itself. Only
    // a pending Python error makes it a failure. 2**63 sets `overflow` to 1, and so gives nullopt.
    if (whole == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0) return std::nullopt;
    return whole;
}

/// Of an `int` beyond 64 bits. Its digits come from `str`, which gives no more of them than Python's limit allows,
/// since more would take long to work out. Where it refuses, the integer is still as large as it is.
LooseInteger large_integer(py::handle integer) {
    if (PyObject* digits = PyObject_Str(integer.ptr())) return LooseInteger::parse(text_of(checked(digits)));
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) throw py::error_already_set();
    // Fetches the pending error and clears it, which has to happen before the next call into
    // Python. Its text serves below as the reason for the missing digits.
    const py::error_already_set refused;
    int overflow = 0;
    // Called for the sign alone: `overflow` becomes -1 below the 64-bit range and 1 above it.
    PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
    return LooseInteger::without_digits(overflow < 0, text_of(refused.value()));
}

/// What `int()` gives.
LooseInteger converted_to_integer(py::handle value) {
    // Truncates toward zero, so -3.9 gives -3, but also parses a text such as "12". A caller that
    // must refuse texts checks `is_real_number` first.
    const py::object integer = checked(PyNumber_Long(value.ptr()));
    if (const std::optional<std::int64_t> small = small_value(integer)) return *small;
    return large_integer(integer);
}

bool is_real_number(py::handle value) {
    // `PyNumber_Check` also accepts complex numbers, though they convert to neither `int` nor
    // `float`.
    return PyNumber_Check(value.ptr()) && !PyComplex_Check(value.ptr());
}

LooseInteger take_integer(py::handle value, const char* name) {
    if (!is_real_number(value)) refuse(value, name, "int");
    return converted_to_integer(value);
}

std::int64_t take_small_integer(py::handle value, const char* name) {
    return take_integer(value, name).value();
}

LooseInteger take_any_integer(py::handle value, const char*) {
    // Declared outside the lambda so that it outlives a failed conversion: "abc" is still written
    // as "abc" beside the reason that `int()` gave.
    std::optional<std::string> written;
    try {
        return with_python([&] {
            // An int is written as its own digits, which `str` may refuse to give. So may it for any other number
            // beyond Python's limit of digits, which then is written as the integer that it converts to.
            if (!PyLong_CheckExact(value.ptr())) {
                try {
                    written = text_of(value);
                } catch (py::error_already_set& refused) {
                    if (!refused.matches(PyExc_ValueError)) throw;
                }
            }
            return converted_to_integer(value).written_as(written);
        });
    } catch (const PythonError& error) {
        return LooseInteger::invalid(error.what()).written_as(written);
    }
}

double take_real(py::handle value, const char* name) {
    if (!is_real_number(value)) refuse(value, name, "float");
    return real_of(value);
}

Number take_any_number(py::handle value, const char* name) {
    try {
        return with_python([&]() -> Number {
            if (!PyLong_Check(value.ptr())) return take_real(value, name);
            if (const std::optional<std::int64_t> small = small_value(value)) return *small;
            // Makes a plain `int` of a subclass first, so that the digits do not come from a
            // `__str__` of its own.
            return large_integer(checked(PyNumber_Long(value.ptr())));
        });
    } catch (const std::exception&) {
        // Reached for a text as well, since the refusal by `take_real` is raised inside the `try`.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

py::dict take_dictionary(py::handle value, const char* name) {
    if (!PyDict_CheckExact(value.ptr())) refuse(value, name, "dict");
    // The caller's own dictionary, not a copy, so a change to it shows on the Python side.
    return py::reinterpret_borrow<py::dict>(value);
}

}  // namespace

const Rule<bool> flag{[](py::handle value, const char*) { return is_true(value); }};
const Rule<std::string> text{take_text};
const Rule<std::optional<std::string>> text_or_none{take_text_or_none};
const Rule<std::vector<std::string>> texts{take_texts};
const Rule<std::string> any_text{[](py::handle value, const char*) { return text_of(value); }};
const Rule<std::string> key_guid{
    [](py::handle value, const char*) { return PyUnicode_Check(value.ptr()) ? text_of(value) : std::string(1, '\0'); }};
const Rule<std::string> bytes{take_bytes};
const Rule<LooseInteger> integer{take_integer};
const Rule<std::int64_t> small_integer{take_small_integer};
const Rule<LooseInteger> any_integer{take_any_integer};
const Rule<double> real{take_real};
const Rule<Number> any_number{take_any_number};
const Rule<py::dict> dictionary{take_dictionary};
// The handle owns no reference, so it is good only while something else keeps the argument alive.
const Rule<py::handle> anything{[](py::handle value, const char*) { return value; }};

void refuse(py::handle value, const char* name, const char* expected) {
    raise(PyExc_TypeError, fmt::format("Argument '{}' has incorrect type (expected {}, got {})", name, expected,
                                       Py_TYPE(value.ptr())->tp_name));
}

void refuse_for_result(const char* name) {
    const std::string quoted = fmt::format("'{}'", name);
    try {
        // Rethrows the exception in flight to learn its type, so this may be called only from
        // within a handler; elsewhere a bare `throw` ends the process.
        throw;
    } catch (const std::exception& error) {
        const std::string reason = error.what();
        // A reason from `refuse` already names the argument and stays as it is. One such as "-1 is
        // out of range" becomes "Argument 'count': -1 is out of range".
        throw Refusal(reason.find(quoted) == std::string::npos ? fmt::format("Argument {}: {}", quoted, reason)
                                                               : reason);
    }
}

std::vector<py::object> fill_slots(const char* function, const std::vector<Slot>& slots, const py::tuple& arguments,
                                   const py::dict& keywords) {
    const auto reject = [function](const std::string& reason) {
        raise(PyExc_TypeError, fmt::format("{}() {}", function, reason));
    };
    // Comes before the copying, which indexes `filled` by the position of each argument.
    if (arguments.size() > slots.size()) {
        reject(fmt::format("takes at most {} positional argument(s) ({} given)", slots.size(), arguments.size()));
    }
    // A null object marks a slot that has not been given. None is an object like any other, so
    // passing it counts as giving the argument.
    std::vector<py::object> filled(slots.size());
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        filled[index] = arguments[index];
    }
    for (const auto& [key, value] : keywords) {
        const std::string name = text_of(key);
        const auto slot = std::ranges::find(slots, name, &Slot::name);
        if (slot == slots.end()) reject(fmt::format("got an unexpected keyword argument '{}'", name));
        py::object& argument = *(filled.begin() + (slot - slots.begin()));
        // Catches a slot that a positional argument has filled: with `count` as the first slot,
        // f(1, count=2) ends here.
        if (argument) reject(fmt::format("got multiple values for argument '{}'", name));
        argument = to_python(value);
    }
    for (std::size_t index = 0; index < slots.size(); ++index) {
        // A required slot has a null fallback, so it is still empty at the next check. A default
        // is the same object at every call.
        if (!filled[index]) filled[index] = slots[index].fallback;
        if (!filled[index]) reject(fmt::format("missing required argument '{}'", slots[index].name));
    }
    return filled;
}

}  // namespace kestrova::python
