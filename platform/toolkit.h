#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/elements.h"

namespace kestrova::ui {

/// What an element holds: a check box's tick, a slider's position, a text, or a list's selected lines.
using Value = std::variant<bool, double, std::string, std::vector<std::string>>;

/// By element key. A posted event's value stands under the event's key.
using Values = std::map<std::string, Value, std::less<>>;

/// The value under that key; false, zero or empty where there is none of that type.
template <class T>
T value_of(const Values& values, std::string_view key) {
    const auto found = values.find(key);
    const T* value = found == values.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : T();
}

struct Event {
    /// Nothing when the user closed the window.
    std::optional<std::string> key;
    /// The closed event carries the elements' final values, as far as the toolkit still knows them.
    Values values;

    bool closed() const { return !key; }
};

/// What to change of an element. No change raises an event.
struct Update {
    /// The element's value; for a label or a button its text, and for a list its lines.
    std::optional<Value> value;
    std::optional<bool> disabled;
    std::optional<ButtonColor> button_color;
};

/// Queues an event for a window, from any thread. Once the window is closed or gone, events are dropped.
using EventPoster = std::function<void(const std::string& key, const std::string& value)>;

/// Belongs to the thread that opened it, and closes with its owner.
class Window {
public:
    virtual ~Window() = default;

    /// Waits for the next event.
    virtual Event read() = 0;
    /// Throws for a key that names no element.
    virtual void update(const std::string& key, const Update& update) = 0;
    virtual EventPoster poster() = 0;
    /// Closing twice does no harm.
    virtual void close() = 0;
};

struct WindowDefinition {
    std::string title;
    Layout layout;
    Color background_color;
    /// Path of an icon file. Where there is none, the program's own icon serves.
    std::string icon;
    bool modal = false;
    bool resizable = false;
    bool keep_on_top = false;
    /// Whether the closed event must carry the elements' final values. A toolkit that would lose them with the window
    /// keeps it open until `close`.
    bool values_on_close = false;
};

/// In pixels at 96 dots per inch.
struct Padding {
    int x = 0;
    int y = 0;
};

/// Defaults for every window and pop-up opened afterwards. A member left empty keeps its present setting.
struct Options {
    /// Set first; it puts the colours back to that theme's own.
    std::string theme;
    Color background_color;
    Color element_background_color;
    Color text_element_background_color;
    Color input_elements_background_color;
    Color text_color;
    std::optional<ButtonColor> button_color;
    std::optional<Font> font;
    std::optional<Padding> element_padding;
    std::optional<Padding> margins;
};

struct Popup {
    enum class Kind { message, error, scrolled, yes_no, auto_close };

    Kind kind = Kind::message;
    /// Shown one below the other.
    std::vector<std::string> texts;
    /// The first text serves when this is empty.
    std::string title;
    /// Of a scrolled pop-up's text box.
    std::optional<Size> size;
    std::chrono::seconds auto_close_duration{0};
    /// The call returns as soon as the pop-up is painted.
    bool non_blocking = false;
    bool keep_on_top = false;
    Color background_color;
    Color text_color;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    virtual void set_options(const Options& options) = 0;
    /// The colours of a button that names none.
    virtual ButtonColor theme_button_color() = 0;

    /// Builds a window and shows it.
    virtual std::unique_ptr<Window> open(const WindowDefinition& definition) = 0;

    /// True only when a question was answered with "Yes".
    virtual bool popup(const Popup& popup) = 0;

    /// Nothing when the user cancels.
    virtual std::optional<std::string> popup_get_folder(const std::string& prompt,
                                                        const std::string& initial_folder) = 0;
};

}  // namespace kestrova::ui
