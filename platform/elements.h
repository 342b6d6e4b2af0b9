#pragma once

// A window's contents as plain values: rows of elements, top to bottom and left to right.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrova::ui {

/// "#RRGGBB", or a name such as "white". Empty means the toolkit's current default.
using Color = std::string;

struct ButtonColor {
    Color text;
    Color background;
    bool operator==(const ButtonColor&) const = default;
};

struct Font {
    std::string family;
    int points = 0;
    bool operator==(const Font&) const = default;
};

/// In characters.
struct Size {
    int columns = 0;
    int rows = 0;
    bool operator==(const Size&) const = default;
};

enum class Justification { left, center };

struct Text {
    std::string text;
    std::string key;
    std::optional<Size> size;
    std::optional<Font> font;
    Color text_color;
    Color background_color;
    Justification justification = Justification::left;
    bool expand_x = false;
};

/// Raises its key as the event, or its text when it has no key.
struct Button {
    std::string text;
    std::string key;
    std::optional<Size> size;
    std::optional<ButtonColor> button_color;
    bool expand_x = false;
};

/// Opens the colour dialog and writes the choice, as "#rrggbb", into the input whose key is `target`.
struct ColorChooserButton {
    std::string text;
    std::string target;
    std::optional<ButtonColor> button_color;
};

struct Checkbox {
    std::string text;
    std::string key;
    bool checked = false;
    Color text_color;
    std::string tooltip;
    bool enable_events = false;
};

struct Input {
    std::string key;
    std::string default_text;
    std::optional<Size> size;
    Color text_color;
    Color background_color;
    bool disabled = false;
    bool visible = true;
    bool expand_x = false;
    bool enable_events = false;
};

struct Multiline {
    std::string key;
    std::string default_text;
    std::optional<Size> size;
    std::optional<Font> font;
    Color text_color;
    Color background_color;
    bool disabled = false;
    bool autoscroll = false;
    bool enable_events = false;
};

/// A read-only drop-down list. It shows `default_value` even when that is none of the choices.
struct Combo {
    std::string key;
    std::vector<std::string> choices;
    std::string default_value;
    std::optional<Size> size;
    std::optional<Font> font;
    Color text_color;
    Color background_color;
    bool expand_x = false;
    bool enable_events = false;
};

struct Listbox {
    std::string key;
    std::vector<std::string> items;
    std::optional<Size> size;
};

/// Horizontal, in whole steps.
struct Slider {
    std::string key;
    int minimum = 0;
    int maximum = 100;
    double default_value = 0;
    bool expand_x = false;
    bool enable_events = false;
};

struct HSeparator {};

/// Takes up the spare width of its row.
struct Push {
    Color background_color;
};

struct Frame;
struct TabGroup;

using Element = std::variant<Text, Button, ColorChooserButton, Checkbox, Input, Multiline, Combo, Listbox, Slider,
                             HSeparator, Push, Frame, TabGroup>;
using Row = std::vector<Element>;
using Layout = std::vector<Row>;

/// Rows grouped without a title or a border.
struct Frame {
    Layout layout;
    Color background_color;
    bool expand_x = false;
};

struct Tab {
    std::string title;
    Layout layout;
};

struct TabGroup {
    std::vector<Tab> tabs;
};

}  // namespace kestrova::ui
