#include "platform/python/elements.h"

#include "platform/python/interpreter.h"

namespace kestrova::python {
namespace {

struct ElementMaker {
    py::handle sg;

    template <class... Arguments>
    py::object make(const char* type, std::initializer_list<Named> options, const Arguments&... arguments) const {
        return call_with(sg.attr(type), py::make_tuple(to_python(arguments)...), given_keywords(options));
    }

    py::object operator()(const ui::Text& text) const {
        return make("Text",
                    {{"key", text.key},
                     {"size", text.size},
                     {"font", text.font},
                     {"text_color", text.text_color},
                     {"background_color", text.background_color},
                     {"justification", text.justification == ui::Justification::center ? "center" : ""},
                     {"expand_x", text.expand_x}},
                    text.text);
    }

    py::object operator()(const ui::Button& button) const {
        return make("Button",
                    {{"key", button.key},
                     {"size", button.size},
                     {"button_color", button.button_color},
                     {"expand_x", button.expand_x}},
                    button.text);
    }

    py::object operator()(const ui::ColorChooserButton& button) const {
        return make("ColorChooserButton", {{"target", button.target}, {"button_color", button.button_color}},
                    button.text);
    }

    py::object operator()(const ui::Checkbox& box) const {
        return make("Checkbox",
                    {{"key", box.key},
                     {"default", box.checked},
                     {"text_color", box.text_color},
                     {"tooltip", box.tooltip},
                     {"enable_events", box.enable_events}},
                    box.text);
    }

    py::object operator()(const ui::Input& input) const {
        py::dict options = given_keywords({{"key", input.key},
                                           {"size", input.size},
                                           {"text_color", input.text_color},
                                           {"background_color", input.background_color},
                                           {"disabled", input.disabled},
                                           {"expand_x", input.expand_x},
                                           {"enable_events", input.enable_events}});
        if (!input.visible) options["visible"] = false;
        return call_with(sg.attr("Input"), py::make_tuple(to_str(input.default_text)), options);
    }

    py::object operator()(const ui::Multiline& box) const {
        return make("Multiline", {{"key", box.key},
                                  {"default_text", box.default_text},
                                  {"size", box.size},
                                  {"font", box.font},
                                  {"text_color", box.text_color},
                                  {"background_color", box.background_color},
                                  {"disabled", box.disabled},
                                  {"autoscroll", box.autoscroll},
                                  {"enable_events", box.enable_events}});
    }

    py::object operator()(const ui::Combo& combo) const {
        return make("Combo",
                    {{"key", combo.key},
                     {"default_value", combo.default_value},
                     {"size", combo.size},
                     {"font", combo.font},
                     {"text_color", combo.text_color},
                     {"background_color", combo.background_color},
                     {"readonly", true},
                     {"expand_x", combo.expand_x},
                     {"enable_events", combo.enable_events}},
                    combo.choices);
    }

    py::object operator()(const ui::Listbox& list) const {
        return make("Listbox", {{"key", list.key}, {"size", list.size}}, list.items);
    }

    py::object operator()(const ui::Slider& slider) const {
        return make("Slider", {{"key", slider.key},
                               {"range", std::pair(slider.minimum, slider.maximum)},
                               {"default_value", slider.default_value},
                               {"orientation", "h"},
                               {"expand_x", slider.expand_x},
                               {"enable_events", slider.enable_events}});
    }

    py::object operator()(const ui::HSeparator&) const { return make("HSeparator", {}); }

    py::object operator()(const ui::Push& push) const {
        return make("Push", {{"background_color", push.background_color}});
    }

    py::object operator()(const ui::Frame& frame) const {
        py::dict options = given_keywords({{"background_color", frame.background_color}, {"expand_x", frame.expand_x}});
        options["border_width"] = 0;
        return call_with(sg.attr("Frame"), py::make_tuple("", make_layout(sg, frame.layout)), options);
    }

    py::object operator()(const ui::TabGroup& group) const {
        py::list rows;
        for (const ui::Tab& tab : group.tabs) {
            rows.append(py::list(py::make_tuple(make("Tab", {}, tab.title, make_layout(sg, tab.layout)))));
        }
        return make("TabGroup", {}, rows);
    }
};

}  // namespace

py::list make_layout(py::handle sg, const ui::Layout& layout) {
    py::list rows;
    for (const ui::Row& row : layout) {
        py::list elements;
        for (const ui::Element& element : row) {
            elements.append(std::visit(ElementMaker{sg}, element));
        }
        rows.append(elements);
    }
    return rows;
}

}  // namespace kestrova::python
