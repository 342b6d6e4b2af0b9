#include "platform/python/values.h"

namespace kestrova::python {

py::object checked(PyObject* result) {
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

bool is_true(py::handle value) {
    const int truth = PyObject_IsTrue(value.ptr());
    if (truth < 0) throw py::error_already_set();
    return truth != 0;
}

std::string text_of(py::handle value) {
    const py::object text = PyUnicode_Check(value.ptr()) ? to_python(value) : checked(PyObject_Str(value.ptr()));
    return py::bytes(checked(PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogatepass")));
}

std::optional<std::string> text_unless_none(py::handle value) {
    if (value.is_none()) return std::nullopt;
    return text_of(value);
}

double real_of(py::handle value) {
    const double real = PyFloat_AsDouble(value.ptr());
    if (PyErr_Occurred()) throw py::error_already_set();
    return real;
}

py::object to_str(std::string_view text) {
    const auto decode = [text](const char* errors) {
        return PyUnicode_DecodeUTF8(text.data(), std::ssize(text), errors);
    };
    if (PyObject* decoded = decode("surrogatepass")) return checked(decoded);
    PyErr_Clear();
    return checked(decode("replace"));
}

py::object to_python(const ui::ButtonColor& colors) {
    return to_python(std::pair(colors.text, colors.background));
}

py::object to_python(const ui::Font& font) {
    return to_python(std::pair(font.family, font.points));
}

py::object to_python(const ui::Size& size) {
    return to_python(std::pair(size.columns, size.rows));
}

py::dict given_keywords(std::initializer_list<Named> keywords) {
    py::dict given;
    for (const auto& [name, value] : keywords) {
        if (is_true(value)) given[name] = value;
    }
    return given;
}

}  // namespace kestrova::python
