// What the player is shown, compared whole with the texts in fixtures/windows/: every call that a run makes of the
// toolkit, in its order. Options set, pop-ups and folder prompts are shown with every field; the window that a run is
// about is shown with each element and every option of it that is not the element's default, and with every update
// of its elements, and any other window by its title. Each element, update and pop-up is taken apart field by field,
// so that a field added to one stops the build here until it is shown. `make fixtures` rewrites the texts.

#include <fmt/format.h>

#include "core/installer/main_installer.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"

namespace kestrova {
namespace {

/// Passes everything on to the scripted toolkit, and notes in their order the calls that the scripted toolkit keeps
/// apart.
class RecordingToolkit final : public ui::Toolkit {
public:
    // Each names the window by its place among the scripted toolkit's screens.
    struct Opened {
        std::size_t screen;
    };
    struct Closed {
        std::size_t screen;
    };
    struct Updated {
        std::size_t screen;
        std::string key;
        ui::Update update;
    };
    struct FolderPrompt {
        std::string prompt;
        std::string initial_folder;
    };
    using Call = std::variant<ui::Options, Opened, Closed, Updated, ui::Popup, FolderPrompt>;

    explicit RecordingToolkit(simulated::Toolkit& scripted) : scripted_(scripted) {}

    void set_options(const ui::Options& given) override {
        log.emplace_back(given);
        scripted_.set_options(given);
    }

    ui::ButtonColor theme_button_color() override { return scripted_.theme_button_color(); }

    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override {
        auto window = scripted_.open(definition);
        const std::size_t screen = scripted_.screens.size() - 1;
        log.emplace_back(Opened{screen});
        return std::make_unique<Window>(std::move(window), screen, log);
    }

    bool popup(const ui::Popup& popup) override {
        log.emplace_back(popup);
        return scripted_.popup(popup);
    }

    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override {
        log.emplace_back(FolderPrompt{prompt, initial_folder});
        return scripted_.popup_get_folder(prompt, initial_folder);
    }

    std::vector<Call> log;

private:
    /// Used on the thread that opened it, as every window is.
    class Window final : public ui::Window {
    public:
        Window(std::unique_ptr<ui::Window> scripted, std::size_t screen, std::vector<Call>& log)
            : scripted_(std::move(scripted)), screen_(screen), log_(log) {}
        ~Window() override { close(); }

        ui::Event read() override { return scripted_->read(); }
        void update(const std::string& key, const ui::Update& update) override {
            log_.emplace_back(Updated{screen_, key, update});
            scripted_->update(key, update);
        }
        ui::EventPoster poster() override { return scripted_->poster(); }
        void close() override {
            if (!std::exchange(closed_, true)) log_.emplace_back(Closed{screen_});
            scripted_->close();
        }

    private:
        std::unique_ptr<ui::Window> scripted_;
        std::size_t screen_;
        std::vector<Call>& log_;
        bool closed_ = false;
    };

    simulated::Toolkit& scripted_;
};

std::string quoted(const std::string& text) {
    return Json(text).dump();
}

std::string quoted(const std::vector<std::string>& texts) {
    std::vector<std::string> each;
    for (const std::string& text : texts) {
        each.push_back(quoted(text));
    }
    return "[" + join(each, ", ") + "]";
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
    /// Shown unless it is the default, left. A justification added to the toolkit stops the build here until it is.
    Fields& justification(ui::Justification justification) {
        switch (justification) {
            case ui::Justification::left:
                return *this;
            case ui::Justification::center:
                return add("justification", "center");
        }
        return add("justification", "?");
    }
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
    Fields& texts(std::string_view name, const std::vector<std::string>& values) { return add(name, quoted(values)); }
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
        .justification(justification)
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
    std::string text = "set_options\n";
    const auto line = [&](std::string_view name, const std::string& value) {
        text += fmt::format("  {} {}\n", name, value);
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

/// A field's line below its call. A text of several lines follows as a block of its lines.
std::string field_text(std::string_view name, const std::string& value) {
    if (value.find('\n') == std::string::npos) return fmt::format("  {} {}\n", name, quoted(value));
    return fmt::format("  {} (the lines below)\n", name) + line_block(value, "    ");
}

std::string popup_text(const ui::Popup& popup) {
    const auto& [kind, texts, title, size, auto_close_duration, non_blocking, keep_on_top, background_color,
                 text_color] = popup;
    std::string text = fmt::format("popup\n  kind {}\n", popup_kind_name(kind));
    for (const std::string& each : texts) {
        text += field_text("text", each);
    }
    if (texts.empty()) text += "  no texts\n";
    return text + field_text("title", title) +
           fmt::format("  size {}\n  auto_close_duration {}s\n  non_blocking {}\n  keep_on_top {}\n",
                       size ? fmt::format("{}x{}", size->columns, size->rows) : "none", auto_close_duration.count(),
                       non_blocking, keep_on_top) +
           field_text("background_color", background_color) + field_text("text_color", text_color);
}

std::string update_text(const std::string& key, const ui::Update& update) {
    const auto& [value, disabled, button_color] = update;
    struct Value {
        std::string operator()(bool on) const { return fmt::format("  value {}\n", on); }
        std::string operator()(double number) const { return fmt::format("  value {}\n", number); }
        std::string operator()(const std::string& text) const { return field_text("value", text); }
        std::string operator()(const std::vector<std::string>& lines) const {
            return fmt::format("  value {}\n", quoted(lines));
        }
    };
    std::string text = "update " + quoted(key) + "\n";
    if (value) text += std::visit(Value{}, *value);
    if (disabled) text += fmt::format("  disabled {}\n", *disabled);
    if (button_color) {
        text += fmt::format("  button_color {} on {}\n", quoted(button_color->text), quoted(button_color->background));
    }
    return text;
}

/// Every call of the run in its order. Only the window on `shown_whole` is shown with its elements and updates.
std::string run_text(const std::vector<RecordingToolkit::Call>& log, const simulated::Toolkit& toolkit,
                     std::optional<std::size_t> shown_whole) {
    struct Text {
        std::string operator()(const ui::Options& options) const { return options_text(options); }
        std::string operator()(const RecordingToolkit::Opened& opened) const {
            if (opened.screen == shown_whole) return definition_text(toolkit.screens.at(opened.screen)->definition);
            return fmt::format("window {} opened\n", title(opened.screen));
        }
        std::string operator()(const RecordingToolkit::Closed& closed) const {
            return fmt::format("window {} closed\n", title(closed.screen));
        }
        std::string operator()(const RecordingToolkit::Updated& updated) const {
            return updated.screen == shown_whole ? update_text(updated.key, updated.update) : "";
        }
        std::string operator()(const ui::Popup& popup) const { return popup_text(popup); }
        std::string operator()(const RecordingToolkit::FolderPrompt& prompt) const {
            return "popup_get_folder\n" + field_text("prompt", prompt.prompt) +
                   field_text("initial_folder", prompt.initial_folder);
        }

        std::string title(std::size_t screen) const { return quoted(toolkit.screens.at(screen)->definition.title); }

        const simulated::Toolkit& toolkit;
        std::optional<std::size_t> shown_whole;
    };
    std::string text;
    for (const RecordingToolkit::Call& call : log) {
        text += std::visit(Text{toolkit, shown_whole}, call);
    }
    return text;
}

/// What the player does: presses a button, enters a value into a field, or one of the moves below.
struct Move {
    Move(const char* button) : key(button) {}
    Move(const char* field, ui::Value value) : key(field), entered(std::move(value)) {}

    std::string key;
    std::optional<ui::Value> entered;
};

/// Presses the installer's button of the language under test.
constexpr const char* language_button = "the language's button";
/// Presses the button without a key whose text, in the language under test, is the text entered.
constexpr const char* button_labelled = "the button labelled";
/// Presses the combination entered, for the hotkey editor to capture; without one, a capture fails.
constexpr const char* keys_pressed = "the keys pressed";
/// From here on another program holds the settings file, which can then be neither replaced nor deleted.
constexpr const char* settings_file_held = "the settings file held";

void refuse_sack_and_the_device_manager(simulated::Pc& pc) {
    pc.registry.deny_value(keys::tcpip_parameters, "SackOpts");
    pc.commands.answer("devmgmt.msc", {.failure = simulated::Answer::Failure::refused});
}

void refuse_elevation(simulated::Pc& pc) {
    pc.system.state.lock()->broken.insert("start_elevated");
}

struct Case {
    const char* name;
    /// In order, before each window is closed.
    std::vector<Move> moves;
    /// To the questions, in order.
    std::deque<bool> answers;
    bool installer = false;
    bool admin = true;
    bool keyboard = true;
    /// What the PC refuses in the run.
    void (*refusing)(simulated::Pc&) = nullptr;
    /// Which of the windows opened in the run is shown whole. None in a run that is there for its pop-ups.
    std::optional<std::size_t> screen = 0;
};

const std::vector<Move> each_profile = {"-PROFILE_RECOMMENDED-", "-PROFILE_LOW_LATENCY-", "-PROFILE_STABILITY-",
                                        "-PROFILE_KB_DELAY-"};

std::vector<Move> joined(std::initializer_list<std::vector<Move>> parts) {
    std::vector<Move> moves;
    for (const std::vector<Move>& part : parts) {
        moves.insert(moves.end(), part.begin(), part.end());
    }
    return moves;
}

const Case runs[] = {
    {.name = "main_window"},
    {.name = "plan_dialog", .moves = {"-AUTO_TUNE-"}, .screen = 1},
    {.name = "plan_preview", .moves = {"-AUTO_TUNE-", "-GENERATE_PLAN-"}, .screen = 2},
    {.name = "hotkey_editor",
     .moves = {"-OPEN_HOTKEY_WINDOW-", "-SET_KEY_BTN-", {keys_pressed, "Ctrl+F5"s}, "-SET_KEY_BTN-", keys_pressed},
     .screen = 1},
    {.name = "hotkey_editor_without_keyboard",
     .moves = {"-OPEN_HOTKEY_WINDOW-"},
     .keyboard = false,
     .screen = std::nullopt},
    {.name = "installer_permission", .moves = {"-RESTART_ADMIN-"}, .installer = true, .admin = false},
    {.name = "installer_language", .installer = true},
    {.name = "installer_install", .moves = {language_button, "-BROWSE-", "-INSTALL-"}, .installer = true, .screen = 1},
    {.name = "main_window_actions",
     .moves = joined({each_profile,
                      {"-USE_SETTINGS-",
                       "-APPLY_ALL-",
                       "-RESET_ALL-",
                       "-AUTO_TUNE-",
                       "-GENERATE_PLAN-",
                       {button_labelled, "manual.plan.btn_apply"s},
                       "-RESET_DEFAULT-"}}),
     .answers = {true, true, true, true, true, true},
     .screen = std::nullopt},
    // Besides what the PC refuses: what is no number, typed into each field that takes one while the others hold
    // theirs, and into the plan dialog's ping.
    {.name = "main_window_refusals",
     .moves = joined({each_profile,
                      {"-USE_SETTINGS-",
                       {"-QOS_SCHEDULER-", true},
                       {"-QOS_DSCP-", "4 6"s},
                       "-APPLY_ALL-",
                       {"-QOS_DSCP-", "46"s},
                       {"-QOS_SCHEDULER-", false},
                       {"-MAX_CONN-", "many"s},
                       "-APPLY_ALL-",
                       {"-MAX_CONN-", "65534"s},
                       {"-INITIAL_RTO-", "2.5"s},
                       "-APPLY_ALL-",
                       {"-INITIAL_RTO-", "25"s},
                       {"-MAX_SYNRETX-", true},
                       {"-MAX_SYNRETX_VAL-", ""s},
                       "-APPLY_ALL-",
                       {"-MAX_SYNRETX_VAL-", "2"s},
                       {"-MAX_SYNRETX-", false},
                       "-APPLY_ALL-",
                       "-RESET_ALL-",
                       "-AUTO_TUNE-",
                       {"-CUSTOM_PING-", "8o"s},
                       "-GENERATE_PLAN-",
                       {"-CUSTOM_PING-", "80-100"s},
                       "-GENERATE_PLAN-",
                       {button_labelled, "manual.plan.btn_apply"s},
                       "-OPEN_DEVICE_MANAGER-",
                       settings_file_held,
                       "-RESET_DEFAULT-",
                       {"-INTERFACE-", ""s},
                       "-CHECK_STATUS-"}}),
     .answers = {true, true, true, true, true, true},
     .refusing = refuse_sack_and_the_device_manager,
     .screen = std::nullopt},
    {.name = "installer_elevation_failed",
     .moves = {"-RESTART_ADMIN-"},
     .installer = true,
     .admin = false,
     .refusing = refuse_elevation,
     .screen = std::nullopt},
};

void PrintTo(const Case& each, std::ostream* out) {
    *out << each.name;
}

class WhatThePlayerIsShown : public DesktopTest, public WithParamInterface<std::tuple<Case, std::string>> {
protected:
    simulated::Toolkit::Action action(const Move& move, const std::string& language) {
        const auto entered_text = [&] { return std::get<std::string>(move.entered.value()); };
        if (move.key == language_button) return click(language == "zh-TW" ? "-ZH-" : "-EN-");
        if (move.key == button_labelled) return click(t(language, entered_text()));
        if (move.key == keys_pressed) {
            std::optional<std::string> combination;
            if (move.entered) combination = entered_text();
            return [this, combination](Screen& editor) {
                keyboard.answer_capture(combination);
                editor.await_posted_event();
            };
        }
        if (move.key == settings_file_held) {
            return [this](Screen&) {
                const std::filesystem::path file = to_path(settings_file());
                std::filesystem::remove(file);
                std::filesystem::create_directories(file / "held");
            };
        }
        return move.entered ? enter(move.key, *move.entered) : click(move.key);
    }
};

TEST_P(WhatThePlayerIsShown, IsWhatItsFixtureHolds) {
    const auto& [run, language] = GetParam();
    if (run.refusing) run.refusing(pc);
    RecordingToolkit recorder(toolkit);
    Application recorded(machine, recorder, run.keyboard ? &keyboard : nullptr, [this] { return program; });
    for (const Move& move : run.moves) {
        toolkit.script.push_back(action(move, language));
    }
    toolkit.answers = run.answers;
    if (run.installer) {
        write_file(program.executable, "MZ");
        pc.system.state.lock()->admin = run.admin;
        recorded.APP_LANG.set(language);
        main_installer(recorded);
        if (recorded.launch_thread.joinable()) recorded.launch_thread.join();
    } else {
        // One binding of an action the editor does not know, which it lists by its name.
        store({{"APP_LANG", language}, {"hotkeys", {{"profile_stability", "ctrl+f1"}, {"mine", "f2"}}}});
        main(recorded);
    }
    EXPECT_THAT(toolkit.script, IsEmpty());
    EXPECT_THAT(toolkit.answers, IsEmpty());
    ASSERT_LT(run.screen.value_or(0), toolkit.screens.size());

    const std::string text = replace_all(run_text(recorder.log, toolkit, run.screen), disk.path(), "<disk>");
    expect_fixture(fmt::format("tests/core/desktop/fixtures/windows/{}.{}.txt", run.name, language), text);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, WhatThePlayerIsShown, Combine(ValuesIn(runs), Values("en-US", "zh-TW")),
                         [](const auto& each) {
                             return std::string(std::get<0>(each.param).name) + "_" +
                                    replace_all(std::get<1>(each.param), "-", "_");
                         });

}  // namespace
}  // namespace kestrova
