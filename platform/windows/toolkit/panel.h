#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/toolkit/widgets/control.h"

namespace kestrova::windows {

class UnmadeElement;

/// The inside of a window: the parent of all its controls, as large as they need, whatever part of it can be seen.
class Panel final : public NativeWindow {
public:
    Panel(HWND parent, const ui::Layout& layout, const Theme& theme, EventQueue& events);

    /// The least extent at which nothing is clipped.
    Extent least_extent() const { return natural_extent(root_); }
    /// Takes that extent and lays the elements out in it.
    void resize(Extent extent);
    void set_dpi(UINT dpi);
    const Metrics& metrics() const { return surface_.metrics; }

    /// Those of the elements of pages not shown yet too, whose windows are made only when first shown, and of the
    /// inputs that are never shown.
    ui::Values values() const;
    /// True when the element needs other room than before. Throws for a key that names no element.
    bool update(const std::string& key, const ui::Update& update);

    /// From top to bottom and left to right, which is also the order of the Tab key.
    const std::vector<Control*>& controls() const { return controls_; }
    /// Null for a window that is none of the controls.
    Control* control_of(HWND window) const;
    /// Draws the shown controls that are drawn by us in one device context, in the order in which the system would
    /// paint them: at the first showing, where each one's own paint would take a device context of its own.
    void paint_drawn_controls() const;

private:
    Answer handle(const Message& message) override;
    void paint(Canvas& canvas) const;

    Page make_page(const ui::Layout& layout, Rgb background, bool shown_later);
    Widget* add(const ui::Element& element, Rgb background);
    Control& make_later(const ui::Element& element, Rgb background, int order);
    Widget* add_in_order(const ui::Element& element, Rgb background, int order);
    void measure();
    void collect_boxes();
    Control* find_control(const std::string& key) const;
    /// One of the elements that have no control yet. Throws for a key that names none.
    UnmadeElement& unmade_named(const std::string& key) const;
    /// Raises the event of the element of that key, made or not, as a change by the user would.
    void report_change(const std::string& key) const;

    Surface surface_;
    /// A container comes before what it holds, so that this is also the order of painting.
    std::vector<std::unique_ptr<Widget>> widgets_;
    std::vector<Control*> controls_;
    /// The place of each of `controls_` in the order of the elements, which those made later keep.
    std::vector<int> orders_;
    int next_order_ = 0;
    /// The elements of pages not shown yet and the inputs that are never shown, and nothing once they are made.
    std::vector<UnmadeElement*> unmade_;
    Page page_;
    Box root_;
    /// Nothing while the boxes have changed since they were placed.
    std::optional<Extent> arranged_in_;
    /// The control that gave the focus up when it was disabled.
    HWND focus_lender_ = nullptr;
    std::deque<Handling> handlings_;
};

}  // namespace kestrova::windows
