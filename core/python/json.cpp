#include "core/python/json.h"

#include <cmath>

namespace kestrova::python {
namespace {

Json scalar_json(py::handle value) {
    if (value.is_none()) return nullptr;
    if (PyBool_Check(value.ptr())) return is_true(value);
    if (PyUnicode_Check(value.ptr())) return text_of(value);
    if (PyFloat_Check(value.ptr())) {
        const double written = real_of(value);
        if (!std::isfinite(written)) throw std::invalid_argument("JSON has no numbers that are not finite");
        return written;
    }
    if (!PyLong_Check(value.ptr())) {
        throw std::invalid_argument(std::string("JSON has no values of the type ") + Py_TYPE(value.ptr())->tp_name);
    }
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow == 0) return whole;
    const unsigned long long large = PyLong_AsUnsignedLongLong(value.ptr());
    if (!PyErr_Occurred()) return large;
    PyErr_Clear();
    throw std::invalid_argument("an integer is too large to be stored");
}

std::string member_name(py::handle key) {
    return PyUnicode_Check(key.ptr()) ? text_of(key) : scalar_json(key).dump();
}

Json nested_json(py::handle value, int depth) {
    check_settings_depth(depth);
    if (PyDict_Check(value.ptr())) {
        Json::object_t members;
        members.reserve(py::len(value));
        // Appended without a search: keys such as 1 and "1" give two members of one name, as Python's `json` writes.
        for (const auto& [key, member] : py::reinterpret_borrow<py::dict>(value)) {
            members.append(member_name(key), nested_json(member, depth + 1));
        }
        return members;
    }
    if (!PyList_Check(value.ptr()) && !PyTuple_Check(value.ptr())) return scalar_json(value);
    Json::array_t items;
    for (const py::handle item : value) {
        items.push_back(nested_json(item, depth + 1));
    }
    return items;
}

py::dict dictionary_of(const Json::object_t& members) {
    py::dict dictionary;
    for (const auto& [name, member] : members) {
        if (PyDict_SetItem(dictionary.ptr(), to_str(name).ptr(), to_python(member).ptr()) != 0) {
            throw py::error_already_set();
        }
    }
    return dictionary;
}

}  // namespace

template <>
py::object to_python(const Json& value) {
    if (value.is_object()) return dictionary_of(value.get_ref<const Json::object_t&>());
    if (value.is_array()) return to_python(value.get_ref<const Json::array_t&>());
    if (value.is_string()) return to_str(value.get_ref<const std::string&>());
    if (value.is_boolean()) return to_python(value.get<bool>());
    if (value.is_number_unsigned()) return to_python(value.get<std::uint64_t>());
    if (value.is_number_integer()) return to_python(value.get<std::int64_t>());
    if (value.is_number_float()) return to_python(value.get<double>());
    return py::none();
}

Json to_json(py::handle value) {
    return nested_json(value, 0);
}

}  // namespace kestrova::python
