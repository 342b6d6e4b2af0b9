#pragma once

#include <deque>

#include "platform/toolkit.h"

namespace kestrova::simulated {

/// A window as its user sees and works it. It stays readable after the program has closed it.
class Screen {
public:
    explicit Screen(ui::WindowDefinition opened);

    const ui::WindowDefinition definition;

    /// The element with that key, as it was defined. Throws when there is none of that type.
    template <class T>
    const T& element(const std::string& key) const {
        return std::get<T>(*part(key).element);
    }

    /// What the element shows now: for a label or a button its text, and for a list its lines.
    const ui::Value& shown(const std::string& key) const { return part(key).shown; }
    const std::string& text(const std::string& key) const { return std::get<std::string>(shown(key)); }
    bool disabled(const std::string& key) const { return part(key).disabled; }
    const std::optional<ui::ButtonColor>& button_color(const std::string& key) const { return part(key).button_color; }
    bool closed() const;

    /// The user ticks, types, slides or selects. The element raises its event if it was defined to.
    void enter(const std::string& key, const ui::Value& value);
    /// Throws for a button that is missing or disabled.
    void click(const std::string& key);
    /// The user presses the window's close button.
    void close();
    /// Returns once another thread has posted an event. Throws after some seconds without one.
    void await_posted_event();

private:
    friend class Toolkit;
    class Window;
    struct Queue;

    struct Part {
        const ui::Element* element = nullptr;
        ui::Value shown;
        /// What `read` reports; nothing for labels and buttons.
        std::optional<ui::Value> value;
        bool raises_events = false;
        bool disabled = false;
        std::optional<ui::ButtonColor> button_color;
    };

    void add(const ui::Layout& layout);
    void add(const ui::Element& element);
    const Part& part(const std::string& key) const;
    Part& part(const std::string& key);

    std::map<std::string, Part> parts_;
    std::shared_ptr<Queue> queue_;
};

/// A toolkit whose user is a script.
class Toolkit final : public ui::Toolkit {
public:
    using Action = std::function<void(Screen&)>;

    void set_options(const ui::Options& given) override { options.push_back(given); }
    ui::ButtonColor theme_button_color() override;
    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override;
    bool popup(const ui::Popup& popup) override;
    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override;

    /// A window that is read while it has no event takes actions from the front until one raises an event. When none
    /// is left, the user closes the window.
    std::deque<Action> script;
    /// Answers to the coming questions; "No" when none is left.
    std::deque<bool> answers;
    /// Answers to the coming folder prompts; cancelled when none is left.
    std::deque<std::optional<std::string>> folders;

    std::vector<ui::Options> options;
    std::vector<std::shared_ptr<Screen>> screens;
    std::vector<ui::Popup> popups;
    /// The prompt and the initial folder of each folder prompt.
    std::vector<std::pair<std::string, std::string>> folder_prompts;
};

Toolkit::Action click(std::string key);
Toolkit::Action enter(std::string key, ui::Value value);
Toolkit::Action close_window();

}  // namespace kestrova::simulated
