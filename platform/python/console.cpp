#include "platform/python/console.h"

#include "platform/python/interpreter.h"

namespace kestrova::python {
namespace {

void write_escaping(py::handle stream, const py::object& text) {
    try {
        call(stream.attr("write"), text);
    } catch (const py::error_already_set& raised) {
        if (!raised.matches(PyExc_UnicodeEncodeError)) throw;
        const py::object encoding = stream.attr("encoding");
        const py::object escaped = call(text.attr("encode"), encoding, "backslashreplace");
        call(stream.attr("write"), call(escaped.attr("decode"), encoding));
    }
}

}  // namespace

void Console::print(std::string_view line) {
    try {
        with_python([line] {
            const auto stream = py::reinterpret_borrow<py::object>(PySys_GetObject("stdout"));
            // One write, so that the lines of two threads do not mix.
            if (stream && !stream.is_none()) write_escaping(stream, to_str(std::string(line) + '\n'));
        });
    } catch (const std::exception&) {
        // A stream that is closed or broken is nowhere to print.
    }
}

}  // namespace kestrova::python
