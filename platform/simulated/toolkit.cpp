/*
 * Plays the user of the program's windows from a script. A Screen holds, by key, what each element
 * shows and the value it reports, and its Window gives the program the events from the Screen's
 * queue. When nothing is queued, `read` runs the next scripted action on the reading thread, and
 * the click or entry made there pushes the event that `read` returns. Other threads reach a window
 * through a poster, which touches the queue and its mutex alone; the parts have no lock.
 */
#include "platform/simulated/toolkit.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace kestrova::simulated {
namespace {

template <class T>
std::optional<T> take_front(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    // The outer optional holds a value even if the element is itself an empty optional, so a
    // queued empty answer differs from an empty queue.
    std::optional<T> front(std::in_place, std::move(queue.front()));
    queue.pop_front();
    return front;
}

}  // namespace

/// The events that wait for a window: all that other threads reach of it.
struct Screen::Queue {
    // Without a key, an entry tells the program that the window is being closed. A posted value
    // comes together with a key.
    struct Entry {
        std::optional<std::string> key;
        std::optional<std::string> posted_value;
    };

    void push(Entry entry) {
        const std::scoped_lock lock(mutex);
        if (!closed) entries.push_back(std::move(entry));
        changed.notify_all();
    }

    std::optional<Entry> pop() {
        const std::scoped_lock lock(mutex);
        // A closed queue yields a keyless entry at once, even if others still wait in it, so a
        // read after closing runs no more of the script. An empty optional means that nothing has
        // arrived yet.
        return closed ? Entry() : take_front(entries);
    }

    // Guards `entries` and `closed`.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Entry> entries;
    bool closed = false;
};

class Screen::Window final : public ui::Window {
public:
    Window(std::shared_ptr<Screen> screen, std::deque<Toolkit::Action>& script)
        : screen_(std::move(screen)), script_(script) {}

    // Closing here makes the queue drop whatever a poster that outlives the window still sends.
    ~Window() override { close(); }

    ui::Event read() override {
        std::optional<Queue::Entry> entry;
        while (!(entry = screen_->queue_->pop())) {
            // An action may push nothing, such as an entry into a field that raises no events, so
            // the loop goes on to the next one. Once the script has run out, the window is closed
            // for the program instead of leaving it waiting.
            take_front(script_).value_or(close_window())(*screen_);
        }
        ui::Event event{.key = entry->key};
        for (const auto& [key, part] : screen_->parts_) {
            if (part.value) event.values.emplace(key, *part.value);
        }
        // The posted value wins over the value of an element with the same key.
        if (entry->posted_value) event.values.insert_or_assign(*entry->key, *entry->posted_value);
        return event;
    }

    void update(const std::string& key, const ui::Update& update) override {
        Part& part = screen_->part(key);
        if (update.disabled) part.disabled = *update.disabled;
        if (update.button_color) part.button_color = update.button_color;
        if (!update.value) return;
        if (update.value->index() != part.shown.index()) throw std::invalid_argument("wrong kind of value for " + key);
        part.shown = *update.value;
        if (std::holds_alternative<ui::Listbox>(*part.element)) {
            // For a Listbox, `shown` holds the items and `value` the selection, so new items start
            // with nothing selected.
            part.value = std::vector<std::string>();
        } else if (part.value) {
            part.value = update.value;
        }
    }

    ui::EventPoster poster() override {
        // The poster shares ownership of the queue alone, so it can be called after both window
        // and screen are gone.
        return [queue = screen_->queue_](const std::string& key, const std::string& value) {
            queue->push({key, value});
        };
    }

    void close() override {
        const std::scoped_lock lock(screen_->queue_->mutex);
        screen_->queue_->closed = true;
    }

private:
    std::shared_ptr<Screen> screen_;
    // Belongs to the Toolkit, which must outlive the window. Its windows draw on the same script,
    // so a window opened while another is in use takes the next actions.
    std::deque<Toolkit::Action>& script_;
};

Screen::Screen(ui::WindowDefinition opened) : definition(std::move(opened)), queue_(std::make_shared<Queue>()) {
    // The parts point into the layout of the member `definition`, so that layout must stay
    // unchanged while they are in use.
    add(definition.layout);
}

void Screen::add(const ui::Layout& layout) {
    for (const ui::Row& row : layout) {
        for (const ui::Element& element : row) {
            add(element);
        }
    }
}

void Screen::add(const ui::Element& element) {
    const auto keep = [&](const std::string& key, Part part) {
        // An element without a key gets no part and cannot be reached; a key used twice throws.
        part.element = &element;
        if (!key.empty() && !parts_.emplace(key, std::move(part)).second) throw std::logic_error("two of " + key);
    };
    const auto keep_field = [&](const auto& field, const ui::Value& value, bool is_disabled = false) {
        keep(field.key,
             {.shown = value, .value = value, .raises_events = field.enable_events, .disabled = is_disabled});
    };

    if (const auto* label = std::get_if<ui::Text>(&element)) {
        keep(label->key, {.shown = label->text});
    } else if (const auto* button = std::get_if<ui::Button>(&element)) {
        // A button without a key goes by its text, so one that reads "OK" is clicked as "OK".
        keep(button->key.empty() ? button->text : button->key,
             {.shown = button->text, .button_color = button->button_color});
    } else if (const auto* checkbox = std::get_if<ui::Checkbox>(&element)) {
        keep_field(*checkbox, checkbox->checked);
    } else if (const auto* input = std::get_if<ui::Input>(&element)) {
        keep_field(*input, input->default_text, input->disabled);
    } else if (const auto* multiline = std::get_if<ui::Multiline>(&element)) {
        keep_field(*multiline, multiline->default_text, multiline->disabled);
    } else if (const auto* combo = std::get_if<ui::Combo>(&element)) {
        keep_field(*combo, combo->default_value);
    } else if (const auto* slider = std::get_if<ui::Slider>(&element)) {
        keep_field(*slider, slider->default_value);
    } else if (const auto* list = std::get_if<ui::Listbox>(&element)) {
        keep(list->key, {.shown = list->items, .value = std::vector<std::string>()});
    } else if (const auto* frame = std::get_if<ui::Frame>(&element)) {
        // Frames and tabs get no part of their own, and what they contain shares one set of keys
        // with the rest of the window.
        add(frame->layout);
    } else if (const auto* group = std::get_if<ui::TabGroup>(&element)) {
        for (const ui::Tab& tab : group->tabs) {
            add(tab.layout);
        }
    }
}

const Screen::Part& Screen::part(const std::string& key) const {
    const auto found = parts_.find(key);
    if (found == parts_.end()) throw std::out_of_range("\"" + definition.title + "\" has no element " + key);
    return found->second;
}

Screen::Part& Screen::part(const std::string& key) {
    return const_cast<Part&>(std::as_const(*this).part(key));
}

bool Screen::closed() const {
    const std::scoped_lock lock(queue_->mutex);
    return queue_->closed;
}

void Screen::enter(const std::string& key, const ui::Value& value) {
    Part& field = part(key);
    if (field.disabled || !field.value || field.value->index() != value.index()) {
        throw std::logic_error(key + " does not take this value");
    }
    field.value = value;
    if (!std::holds_alternative<ui::Listbox>(*field.element)) field.shown = value;
    // Without events enabled, the new value reaches the program with the next event that it reads.
    if (field.raises_events) queue_->push({key});
}

void Screen::click(const std::string& key) {
    const Part& button = part(key);
    if (button.disabled || !std::holds_alternative<ui::Button>(*button.element)) {
        throw std::logic_error(key + " cannot be clicked");
    }
    queue_->push({key});
}

void Screen::close() {
    // This only asks: the queue stays open until the program closes or destroys its Window.
    queue_->push({});
}

void Screen::await_posted_event() {
    std::unique_lock lock(queue_->mutex);
    // An event posted before this call ends the wait at once. It stays in the queue for the next
    // `read`.
    if (!queue_->changed.wait_for(lock, std::chrono::seconds(30), [&] { return !queue_->entries.empty(); })) {
        throw std::runtime_error("no event was posted to \"" + definition.title + '"');
    }
}

ui::ButtonColor Toolkit::theme_button_color() {
    ui::ButtonColor colors{"white", "#082567"};
    for (const ui::Options& given : options) {
        // The last options that name a color win, and those without one keep the color found so
        // far.
        colors = given.button_color.value_or(colors);
    }
    return colors;
}

std::unique_ptr<ui::Window> Toolkit::open(const ui::WindowDefinition& definition) {
    // `screens` shares the Screen with the window, so it can still be examined after the window is
    // gone.
    return std::make_unique<Screen::Window>(screens.emplace_back(std::make_shared<Screen>(definition)), script);
}

bool Toolkit::popup(const ui::Popup& popup) {
    popups.push_back(popup);
    // Just a yes/no popup uses up an answer; other kinds return false and leave the answers alone.
    // With none left, the answer is no.
    return popup.kind == ui::Popup::Kind::yes_no && take_front(answers).value_or(false);
}

std::optional<std::string> Toolkit::popup_get_folder(const std::string& prompt, const std::string& initial_folder) {
    folder_prompts.emplace_back(prompt, initial_folder);
    return take_front(folders).value_or(std::nullopt);
}

Toolkit::Action click(std::string key) {
    // The key is looked up when the action runs, so an unknown one throws out of the program's
    // `read`.
    return [key = std::move(key)](Screen& screen) { screen.click(key); };
}

Toolkit::Action enter(std::string key, ui::Value value) {
    return [key = std::move(key), value = std::move(value)](Screen& screen) { screen.enter(key, value); };
}

Toolkit::Action close_window() {
    return &Screen::close;
}

}  // namespace kestrova::simulated
