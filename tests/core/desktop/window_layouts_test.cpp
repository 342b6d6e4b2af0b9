// What every window is given, compared whole with the texts in fixtures/windows/: the toolkit's options set before the
// window opened, the window with each element and every option of it that is not the element's default, and the
// options set after it closed. Each element is taken apart field by field, so that a field added to an element stops
// the build here until it is shown. `make fixtures` rewrites the texts.

#include <fmt/format.h>

#include "core/installer/main_installer.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/fixture_files.h"

namespace kestrova {
namespace {

/// Passes everything on to the scripted toolkit, and notes in their order the options set and the windows opened and
/// closed, which the scripted toolkit keeps apart.
class RecordingToolkit final : public ui::Toolkit {
public:
    struct Entry {
        enum class Kind { options, opened, closed };
        Kind kind;
        ui::Options options;
        /// The window's place among the scripted toolkit's screens.
        std::size_t screen = 0;
    };

    explicit RecordingToolkit(simulated::Toolkit& scripted) : scripted_(scripted) {}

    void set_options(const ui::Options& given) override {
        log.push_back({.kind = Entry::Kind::options, .options = given});
        scripted_.set_options(given);
    }

    ui::ButtonColor theme_button_color() override { return scripted_.theme_button_color(); }

    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override {
        auto window = scripted_.open(definition);
        const std::size_t screen = scripted_.screens.size() - 1;
        log.push_back({.kind = Entry::Kind::opened, .screen = screen});
        return std::make_unique<Window>(
            std::move(window), [this, screen] { log.push_back({.kind = Entry::Kind::closed, .screen = screen}); });
    }

    bool popup(const ui::Popup& popup) override { return scripted_.popup(popup); }

    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override {
        return scripted_.popup_get_folder(prompt, initial_folder);
    }

    std::vector<Entry> log;

private:
    class Window final : public ui::Window {
    public:
        Window(std::unique_ptr<ui::Window> scripted, std::function<void()> on_close)
            : scripted_(std::move(scripted)), on_close_(std::move(on_close)) {}
        ~Window() override { close(); }

        ui::Event read() override { return scripted_->read(); }
        void update(const std::string& key, const ui::Update& update) override { scripted_->update(key, update); }
        ui::EventPoster poster() override { return scripted_->poster(); }
        void close() override {
            if (!std::exchange(closed_, true)) on_close_();
            scripted_->close();
        }

    private:
        std::unique_ptr<ui::Window> scripted_;
        std::function<void()> on_close_;
        bool closed_ = false;
    };

    simulated::Toolkit& scripted_;
};

std::string quoted(const std::string& text) {
    return Json(text).dump();
}

/// One element on one line, as its type and the fields that are set. A text of several lines follows as a block.
class Fields {
public:
    explicit Fields(std::string_view type) : line_(type) {}

    /// Shown even when empty.
    Fields& text(std::string_view name, const std::string& value) {
        if (value.find('\n') == std::string::npos) return add(name, quoted(value));
        add(name, "(the lines below)");
        block_ = value;
        return *this;
    }
    Fields& text_if_set(std::string_view name, const std::string& value) {
        return value.empty() ? *this : text(name, value);
    }
    Fields& flag(std::string_view name, bool on) { return on ? add(name) : *this; }
    Fields& size(const std::optional<ui::Size>& size) {
        return size ? add("size", fmt::format("{}x{}", size->columns, size->rows)) : *this;
    }
    Fields& font(const std::optional<ui::Font>& font) {
        return font ? add("font", fmt::format("{} {}", quoted(font->family), font->points)) : *this;
    }
    Fields& button_color(const std::optional<ui::ButtonColor>& colors) {
        return colors ? add("button_color", fmt::format("{} on {}", quoted(colors->text), quoted(colors->background)))
                      : *this;
    }
    Fields& texts(std::string_view name, const std::vector<std::string>& values) {
        std::vector<std::string> each;
        for (const std::string& value : values) {
            each.push_back(quoted(value));
        }
        return add(name, "[" + join(each, ", ") + "]");
    }
    Fields& add(std::string_view name, std::string_view value = {}) {
        line_ += fmt::format("{} {}", fields_ == 0 ? "" : ",", name);
        if (!value.empty()) line_ += "=" + std::string(value);
        ++fields_;
        return *this;
    }

    /// The element's line after `lead`, which is blanks and a row's number. A block's lines follow, each after "|".
    std::string lines(const std::string& lead) const {
        std::string text = lead + line_ + "\n";
        if (!block_) return text;
        const std::string indent(lead.size() + 4, ' ');
        for (const std::string& line : split(*block_, "\n")) {
            text += indent + "|" + (line.empty() ? "" : " " + line) + "\n";
        }
        return text;
    }

private:
    std::string line_;
    int fields_ = 0;
    std::optional<std::string> block_;
};

std::string layout_text(const ui::Layout& layout, const std::string& indent);

// Each element's text: `lead` stands before its own line, and `indent` before the rows that it holds.

std::string element_text(const ui::Text& element, const std::string& lead, const std::string&) {
    const auto& [text, key, size, font, text_color, background_color, justification, expand_x] = element;
    return Fields("Text")
        .text_if_set("key", key)
        .text("text", text)
        .size(size)
        .font(font)
        .text_if_set("text_color", text_color)
        .text_if_set("background_color", background_color)
        .flag("justification=center", justification == ui::Justification::center)
        .flag("expand_x", expand_x)
        .lines(lead);
}

std::string element_text(const ui::Button& element, const std::string& lead, const std::string&) {
    const auto& [text, key, size, button_color, expand_x] = element;
    return Fields("Button")
        .text_if_set("key", key)
        .text("text", text)
        .size(size)
        .button_color(button_color)
        .flag("expand_x", expand_x)
        .lines(lead);
}

std::string element_text(const ui::ColorChooserButton& element, const std::string& lead, const std::string&) {
    const auto& [text, target, button_color] = element;
    return Fields("ColorChooserButton")
        .text("text", text)
        .text("target", target)
        .button_color(button_color)
        .lines(lead);
}

std::string element_text(const ui::Checkbox& element, const std::string& lead, const std::string&) {
    const auto& [text, key, checked, text_color, tooltip, enable_events] = element;
    return Fields("Checkbox")
        .text_if_set("key", key)
        .text("text", text)
        .flag("checked", checked)
        .text_if_set("text_color", text_color)
        .text_if_set("tooltip", tooltip)
        .flag("enable_events", enable_events)
        .lines(lead);
}

std::string element_text(const ui::Input& element, const std::string& lead, const std::string&) {
    const auto& [key, default_text, size, text_color, background_color, disabled, visible, expand_x, enable_events] =
        element;
    return Fields("Input")
        .text_if_set("key", key)
        .text("default_text", default_text)
        .size(size)
        .text_if_set("text_color", text_color)
        .text_if_set("background_color", background_color)
        .flag("disabled", disabled)
        .flag("visible=false", !visible)
        .flag("expand_x", expand_x)
        .flag("enable_events", enable_events)
        .lines(lead);
}

std::string element_text(const ui::Multiline& element, const std::string& lead, const std::string&) {
    const auto& [key, default_text, size, font, text_color, background_color, disabled, autoscroll, enable_events] =
        element;
    return Fields("Multiline")
        .text_if_set("key", key)
        .size(size)
        .font(font)
        .text_if_set("text_color", text_color)
        .text_if_set("background_color", background_color)
        .flag("disabled", disabled)
        .flag("autoscroll", autoscroll)
        .flag("enable_events", enable_events)
        .text("default_text", default_text)
        .lines(lead);
}

std::string element_text(const ui::Combo& element, const std::string& lead, const std::string&) {
    const auto& [key, choices, default_value, size, font, text_color, background_color, expand_x, enable_events] =
        element;
    return Fields("Combo")
        .text_if_set("key", key)
        .texts("choices", choices)
        .text_if_set("default_value", default_value)
        .size(size)
        .font(font)
        .text_if_set("text_color", text_color)
        .text_if_set("background_color", background_color)
        .flag("expand_x", expand_x)
        .flag("enable_events", enable_events)
        .lines(lead);
}

std::string element_text(const ui::Listbox& element, const std::string& lead, const std::string&) {
    const auto& [key, items, size] = element;
    return Fields("Listbox").text_if_set("key", key).texts("items", items).size(size).lines(lead);
}

std::string element_text(const ui::Slider& element, const std::string& lead, const std::string&) {
    const auto& [key, minimum, maximum, default_value, expand_x, enable_events] = element;
    return Fields("Slider")
        .text_if_set("key", key)
        .add("range", fmt::format("{}..{}", minimum, maximum))
        .add("default_value", fmt::format("{}", default_value))
        .flag("expand_x", expand_x)
        .flag("enable_events", enable_events)
        .lines(lead);
}

std::string element_text(const ui::HSeparator&, const std::string& lead, const std::string&) {
    return Fields("HSeparator").lines(lead);
}

std::string element_text(const ui::Push& element, const std::string& lead, const std::string&) {
    const auto& [background_color] = element;
    return Fields("Push").text_if_set("background_color", background_color).lines(lead);
}

std::string element_text(const ui::Frame& element, const std::string& lead, const std::string& indent) {
    const auto& [layout, background_color, expand_x] = element;
    return Fields("Frame").text_if_set("background_color", background_color).flag("expand_x", expand_x).lines(lead) +
           layout_text(layout, indent);
}

std::string element_text(const ui::TabGroup& element, const std::string& lead, const std::string& indent) {
    const auto& [tabs] = element;
    std::string text = Fields("TabGroup").lines(lead);
    for (const ui::Tab& tab : tabs) {
        const auto& [title, layout] = tab;
        text += Fields("Tab").text("title", title).lines(indent) + layout_text(layout, indent + "    ");
    }
    return text;
}

/// Rows numbered from 1, as the windows' tables count them; the elements of a row stand one below the other.
std::string layout_text(const ui::Layout& layout, const std::string& indent) {
    std::string text;
    for (std::size_t row = 0; row < layout.size(); ++row) {
        const std::string number = fmt::format("{:<4}", row + 1);
        for (std::size_t column = 0; column < layout[row].size(); ++column) {
            const std::string blank(number.size(), ' ');
            const std::string lead = indent + (column == 0 ? number : blank);
            text += std::visit([&](const auto& element) { return element_text(element, lead, indent + blank); },
                               layout[row][column]);
        }
        if (layout[row].empty()) text += indent + number + "(empty)\n";
    }
    return text;
}

std::string options_text(const ui::Options& options) {
    const auto& [theme, background_color, element_background_color, text_element_background_color,
                 input_elements_background_color, text_color, button_color, font, element_padding, margins] = options;
    std::string text = "  set_options\n";
    const auto line = [&](std::string_view name, const std::string& value) {
        text += fmt::format("    {} {}\n", name, value);
    };
    const auto color = [&](std::string_view name, const ui::Color& value) {
        if (!value.empty()) line(name, quoted(value));
    };
    const auto padding = [&](std::string_view name, const std::optional<ui::Padding>& value) {
        if (value) line(name, fmt::format("({}, {})", value->x, value->y));
    };
    color("theme", theme);
    color("background_color", background_color);
    color("element_background_color", element_background_color);
    color("text_element_background_color", text_element_background_color);
    color("input_elements_background_color", input_elements_background_color);
    color("text_color", text_color);
    if (button_color)
        line("button_color", fmt::format("{} on {}", quoted(button_color->text), quoted(button_color->background)));
    if (font) line("font", fmt::format("{} {}", quoted(font->family), font->points));
    padding("element_padding", element_padding);
    padding("margins", margins);
    return text;
}

std::string definition_text(const ui::WindowDefinition& definition) {
    const auto& [title, layout, background_color, icon, modal, resizable, keep_on_top, values_on_close] = definition;
    return fmt::format(
        "window\n  title {}\n  background_color {}\n  icon {}\n  modal {}\n  resizable {}\n  keep_on_top {}\n"
        "  values_on_close {}\nrows\n{}",
        quoted(title), quoted(background_color), quoted(icon), modal, resizable, keep_on_top, values_on_close,
        layout_text(layout, "  "));
}

/// The screen's window between the options set before it opened and those set after it closed.
std::string window_text(const std::vector<RecordingToolkit::Entry>& log, std::size_t screen,
                        const ui::WindowDefinition& definition) {
    using Kind = RecordingToolkit::Entry::Kind;
    enum Phase { before, during, after };
    std::array<std::string, 3> options;
    Phase phase = before;
    for (const auto& entry : log) {
        if (entry.kind == Kind::options) options[phase] += options_text(entry.options);
        if (entry.kind == Kind::opened && entry.screen == screen) phase = during;
        if (entry.kind == Kind::closed && entry.screen == screen) phase = after;
    }
    const auto part = [](std::string_view heading, const std::string& calls) {
        return fmt::format("{}\n{}", heading, calls.empty() ? "  none\n" : calls);
    };
    return part("options set before it opened", options[before]) + definition_text(definition) +
           (options[during].empty() ? "" : part("options set while it was open", options[during])) +
           part("options set after it closed", options[after]);
}

/// Stands for the installer's button of the language under test.
constexpr const char* language_button = "the language's button";

struct Case {
    const char* name;
    /// What the player presses, in order, before each window is closed.
    std::vector<std::string> clicks;
    bool installer = false;
    bool admin = true;
    /// Which of the windows opened in the run this is.
    std::size_t screen = 0;
};

const Case windows[] = {
    {.name = "main_window"},
    {.name = "plan_dialog", .clicks = {"-AUTO_TUNE-"}, .screen = 1},
    {.name = "plan_preview", .clicks = {"-AUTO_TUNE-", "-GENERATE_PLAN-"}, .screen = 2},
    {.name = "hotkey_editor", .clicks = {"-OPEN_HOTKEY_WINDOW-"}, .screen = 1},
    {.name = "installer_permission", .installer = true, .admin = false},
    {.name = "installer_language", .installer = true},
    {.name = "installer_install", .clicks = {language_button}, .installer = true, .screen = 1},
};

void PrintTo(const Case& each, std::ostream* out) {
    *out << each.name;
}

class WindowLayouts : public DesktopTest, public WithParamInterface<std::tuple<Case, std::string>> {};

TEST_P(WindowLayouts, AreWhatTheirFixturesHold) {
    const auto& [window, language] = GetParam();
    RecordingToolkit recorder(toolkit);
    Application recorded(machine, recorder, &keyboard, [this] { return program; });
    for (const std::string& pressed : window.clicks) {
        toolkit.script.push_back(click(pressed != language_button ? pressed : language == "zh-TW" ? "-ZH-" : "-EN-"));
    }
    if (window.installer) {
        pc.system.state.lock()->admin = window.admin;
        recorded.APP_LANG.set(language);
        main_installer(recorded);
    } else {
        // One binding of an action the editor does not know, which it lists by its name.
        store({{"APP_LANG", language}, {"hotkeys", {{"profile_stability", "ctrl+f1"}, {"mine", "f2"}}}});
        main(recorded);
    }
    EXPECT_THAT(toolkit.script, IsEmpty());
    ASSERT_LT(window.screen, toolkit.screens.size());

    std::string text = window_text(recorder.log, window.screen, toolkit.screens[window.screen]->definition);
    text = replace_all(text, disk.path(), "<disk>");
    expect_fixture(fmt::format("tests/core/desktop/fixtures/windows/{}.{}.txt", window.name, language), text);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, WindowLayouts, Combine(ValuesIn(windows), Values("en-US", "zh-TW")),
                         [](const auto& each) {
                             return std::string(std::get<0>(each.param).name) + "_" +
                                    replace_all(std::get<1>(each.param), "-", "_");
                         });

}  // namespace
}  // namespace kestrova
