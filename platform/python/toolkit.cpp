#include "platform/python/toolkit.h"

#include <atomic>

#include "platform/python/elements.h"

namespace kestrova::python {
namespace {

/// Nothing for None, which is what the elements of a closed window hold.
std::optional<ui::Value> element_value(py::handle value) {
    if (PyBool_Check(value.ptr())) return is_true(value);
    if (PyLong_Check(value.ptr()) || PyFloat_Check(value.ptr())) return real_of(value);
    if (PyUnicode_Check(value.ptr())) return text_of(value);
    if (!PyList_Check(value.ptr())) return std::nullopt;
    std::vector<std::string> lines;
    for (const py::handle line : value) {
        lines.push_back(text_of(line));
    }
    return lines;
}

ui::Values element_values(const py::dict& given) {
    ui::Values values;
    for (const auto& [key, value] : given) {
        // The toolkit numbers the elements that have no key.
        if (!PyUnicode_Check(key.ptr())) continue;
        if (std::optional<ui::Value> known = element_value(value)) values.emplace(text_of(key), std::move(*known));
    }
    return values;
}

class Window final : public ui::Window {
public:
    /// `closing_events` are those that end the window's reading: the closed event, and the attempt to close a window
    /// that stays open until `close`.
    Window(py::object window, py::list closing_events)
        : window_(std::move(window)), closing_events_(std::move(closing_events)) {}

    ~Window() override {
        try {
            close();
        } catch (const std::exception&) {
            // The toolkit has lost the window already.
        } catch (const PythonSignal&) {
            // A destructor cannot pass it on.
        }
    }

    ui::Event read() override {
        return with_python([this] {
            const py::tuple answer = call(window_.get().attr("read"));
            const py::object event = answer[0];
            const py::object values = answer[1];
            if (values.is_none()) return ui::Event{};
            const bool closing = py::reinterpret_borrow<py::list>(closing_events_.get()).contains(event);
            return ui::Event{closing ? std::nullopt : text_unless_none(event), element_values(values)};
        });
    }

    void update(const std::string& key, const ui::Update& update) override {
        with_python([&] {
            py::dict options = given_keywords({{"button_color", update.button_color}});
            if (update.disabled) options["disabled"] = *update.disabled;
            call_with(window_.get()[to_str(key)].attr("update"),
                      update.value ? py::make_tuple(to_python(*update.value)) : py::tuple(), options);
        });
    }

    ui::EventPoster poster() override {
        return [post = poster_of(window_), closed = closed_](const std::string& key, const std::string& value) {
            if (!*closed) post(key, value);
        };
    }

    void close() override {
        if (!closed_->exchange(true)) with_python([this] { call(window_.get().attr("close")); });
    }

private:
    SharedObject window_;
    SharedObject closing_events_;
    std::shared_ptr<std::atomic<bool>> closed_ = std::make_shared<std::atomic<bool>>(false);
};

const char* popup_function(ui::Popup::Kind kind) {
    switch (kind) {
        case ui::Popup::Kind::error:
            return "popup_error";
        case ui::Popup::Kind::scrolled:
            return "popup_scrolled";
        case ui::Popup::Kind::yes_no:
            return "popup_yes_no";
        case ui::Popup::Kind::auto_close:
            return "popup_auto_close";
        case ui::Popup::Kind::message:
            break;
    }
    return "popup";
}

py::object padding_pair(const std::optional<ui::Padding>& padding) {
    return padding ? to_python(std::pair(padding->x, padding->y)) : py::none();
}

}  // namespace

void Toolkit::set_options(const ui::Options& options) {
    with_python([&] {
        const py::object sg = sg_.get();
        if (!options.theme.empty()) call(sg.attr("theme"), options.theme);
        call_with(sg.attr("set_options"), py::tuple(),
                  given_keywords({{"background_color", options.background_color},
                                  {"element_background_color", options.element_background_color},
                                  {"text_element_background_color", options.text_element_background_color},
                                  {"input_elements_background_color", options.input_elements_background_color},
                                  {"text_color", options.text_color},
                                  {"button_color", options.button_color},
                                  {"font", options.font},
                                  {"element_padding", padding_pair(options.element_padding)},
                                  {"margins", padding_pair(options.margins)}}));
    });
}

ui::ButtonColor Toolkit::theme_button_color() {
    return with_python([this] {
        const py::tuple colors = call(sg_.get().attr("theme_button_color"));
        return ui::ButtonColor{text_of(colors[0]), text_of(colors[1])};
    });
}

std::unique_ptr<ui::Window> Toolkit::open(const ui::WindowDefinition& definition) {
    return with_python([&] {
        const py::object sg = sg_.get();
        py::list closing_events;
        closing_events.append(sg.attr("WIN_CLOSED"));
        // Otherwise the close box, and Alt+F4, answer (None, None): the values since the last event are lost.
        if (definition.values_on_close) closing_events.append(sg.attr("WINDOW_CLOSE_ATTEMPTED_EVENT"));
        const py::tuple contents = py::make_tuple(to_str(definition.title), make_layout(sg, definition.layout));
        const py::dict options = given_keywords({{"finalize", true},
                                                 {"background_color", definition.background_color},
                                                 {"icon", definition.icon},
                                                 {"modal", definition.modal},
                                                 {"resizable", definition.resizable},
                                                 {"keep_on_top", definition.keep_on_top},
                                                 {"enable_close_attempted_event", definition.values_on_close}});
        return std::make_unique<Window>(call_with(sg.attr("Window"), contents, options), closing_events);
    });
}

bool Toolkit::popup(const ui::Popup& popup) {
    return with_python([&] {
        const py::object answer = call_with(sg_.get().attr(popup_function(popup.kind)), to_python(popup.texts),
                                            given_keywords({{"title", popup.title},
                                                            {"size", popup.size},
                                                            {"auto_close_duration", popup.auto_close_duration.count()},
                                                            {"non_blocking", popup.non_blocking},
                                                            {"keep_on_top", popup.keep_on_top},
                                                            {"background_color", popup.background_color},
                                                            {"text_color", popup.text_color}}));
        return popup.kind == ui::Popup::Kind::yes_no && answer.equal(py::str("Yes"));
    });
}

std::optional<std::string> Toolkit::popup_get_folder(const std::string& prompt, const std::string& initial_folder) {
    return with_python([&] {
        const py::object folder = call_with(sg_.get().attr("popup_get_folder"), py::make_tuple(to_str(prompt)),
                                            given_keywords({{"initial_folder", initial_folder}}));
        return is_true(folder) ? std::optional(text_of(folder)) : std::nullopt;
    });
}

ui::EventPoster poster_of(const SharedObject& window) {
    return [window](const std::string& key, const std::string& value) {
        try {
            with_python([&] { call(window.get().attr("write_event_value"), key, value); });
        } catch (const std::exception&) {
            // The player has closed the window in the meantime.
        }
    };
}

}  // namespace kestrova::python
