#pragma once

// Plain values on their way to and from Python. All of this needs the interpreter lock.

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/elements.h"

namespace kestrova::python {

namespace py = pybind11;

/// Takes over what a function of the C API returned, and throws the error that a null stands for.
py::object checked(PyObject* result);

bool is_true(py::handle value);

/// Of a number of any kind, and of nothing else.
double real_of(py::handle value);

/// `str(value)` in UTF-8. A lone surrogate is encoded like any other character, so that it comes back unchanged.
std::string text_of(py::handle value);
std::optional<std::string> text_unless_none(py::handle value);

/// Bytes that encode no character become U+FFFD.
py::object to_str(std::string_view text);

py::object to_python(const ui::ButtonColor& colors);
py::object to_python(const ui::Font& font);
py::object to_python(const ui::Size& size);

/// A pair becomes a tuple, a map a dictionary, any other range a list, and an empty optional None.
template <class T>
py::object to_python(const T& value) {
    if constexpr (std::is_base_of_v<py::handle, T>) {
        return py::reinterpret_borrow<py::object>(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return py::cast(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return to_str(value);
    } else if constexpr (std::is_same_v<T, std::monostate>) {
        return py::none();
    } else if constexpr (requires { value.has_value(); }) {
        return value ? to_python(*value) : py::none();
    } else if constexpr (requires { value.index(); }) {
        return std::visit([](const auto& held) { return to_python(held); }, value);
    } else if constexpr (requires { value.second; }) {
        return py::make_tuple(to_python(value.first), to_python(value.second));
    } else {
        py::list items;
        for (const auto& item : value) {
            items.append(to_python(item));
        }
        if constexpr (requires { typename T::mapped_type; }) return py::dict(items);
        return items;
    }
}

/// A dictionary of a range of pairs, in their order.
template <class Pairs>
py::dict to_dict(const Pairs& pairs) {
    return py::dict(to_python(pairs));
}

struct Named {
    template <class T>
    Named(const char* key, const T& given) : name(key), value(to_python(given)) {}

    const char* name;
    py::object value;
};

/// Keyword arguments. One that is empty, zero or false is left out, so that the callee's default holds.
py::dict given_keywords(std::initializer_list<Named> keywords);

}  // namespace kestrova::python
