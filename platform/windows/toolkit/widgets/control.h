#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/toolkit.h"
#include "platform/windows/toolkit/native_window.h"
#include "platform/windows/toolkit/widgets/widget.h"

namespace kestrova::windows {

/// A widget that is one of the standard controls.
class Control : public Widget, public NativeWindow {
public:
    /// What the keys and the wheel mean to the window while they are with this control.
    enum class Role {
        plain,
        /// Enter presses it.
        button,
        /// It has its own use for Enter.
        editor,
        /// Text that cannot be changed, where the focus does not start.
        viewer,
        /// An open drop-down list, which gets every key and the wheel.
        open_list,
    };

    struct Kind {
        const wchar_t* window_class = nullptr;
        DWORD style = 0;
        /// The window's text from its start, which spares it a change and a repaint.
        std::wstring text;
        std::string key;
        bool enable_events = false;
        std::optional<ui::Font> font;
        bool stretch_x = false;
        bool stretch_y = false;
        /// Added to the theme's padding above and below.
        int gap = 1;
        /// Its width until the first layout, where the roomy one would cost.
        int unplaced_width = unplaced.width;
    };

    Control(Site site, const Kind& kind);

    /// The box that a control of this kind will have, before its window is made: `least` gives its least extent in
    /// the font that it will take for `sample`.
    static Box unmade_box(Site site, const Kind& kind, const std::wstring& sample,
                          const std::function<Extent(const Metrics&, HFONT)>& least);

    const std::string& key() const { return kind_.key; }
    /// In the panel's coordinates.
    Rect bounds() const { return bounds_; }
    virtual Role role() const { return Role::plain; }

    /// Nothing for a control that holds no value.
    virtual std::optional<ui::Value> value() const { return std::nullopt; }
    /// Raises no event. Throws for a value of the wrong type.
    void update(const ui::Update& update);
    /// Raises the element's event, if it has one.
    void report_change();

    /// A notification that the control sent to the panel.
    virtual Answer notified(const Message&) { return std::nullopt; }

    /// Takes its font and sizes from the metrics: before the first layout, and whenever they change.
    void measure();
    Box box() override;
    void show(bool shown) override;

protected:
    /// The bounds until the first layout: roomy, so that no control scrolls its contents for lack of space.
    static constexpr Rect unplaced{0, 0, 4000, 100};

    Answer handle(const Message&) override { return std::nullopt; }

    virtual void set_value(const ui::Value&) {}
    virtual void set_button_color(const ui::ButtonColor&) {}

    /// The text that the font must be able to show.
    virtual std::wstring sample() const { return {}; }
    /// The least extent at the present font and metrics; also the time to tell the control its inner sizes.
    virtual Extent fit() = 0;
    /// Moves the control's window, which by default fills its bounds, and makes a shown one visible.
    virtual void place(Rect bounds);

    Surface& surface() const { return site_.surface; }
    const Theme& theme() const { return site_.surface.theme; }
    Metrics& metrics() const { return site_.surface.metrics; }
    int scale(int length) const { return metrics().scale(length); }
    HFONT font() const { return font_; }
    Rgb background() const { return site_.background; }
    Rgb accent() const { return theme().colors.button; }

    bool enabled() const { return IsWindowEnabled(hwnd()); }
    bool focused() const { return GetFocus() == hwnd(); }

    /// The text's extent, or the size in characters where that is larger.
    Extent extent_of(const std::wstring& text, std::optional<ui::Size> size) const;

private:
    void take_font(const std::wstring& text);

    const Site site_;
    const Kind kind_;
    HFONT font_ = nullptr;
    Extent minimum_;
    Rect bounds_;
    /// Whether its window is visible: one that is shown becomes so only once it has its place.
    bool mapped_ = false;
};

/// The text's extent, or the size in characters where that is larger.
Extent text_extent_at_least(const Metrics& metrics, HFONT font, const std::wstring& text, std::optional<ui::Size> size);

/// The site as it is for check boxes, sliders and tabs, to which the theme may give a background.
Site element_site(Site site);

/// A control takes a single "&" for the mark of an access key.
std::wstring without_access_key(const std::string& text);

}  // namespace kestrova::windows
