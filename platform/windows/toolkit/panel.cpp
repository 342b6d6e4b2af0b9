#include "platform/windows/toolkit/panel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <variant>

#include "platform/strings.h"
#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {

/// An element of a page that has not been shown yet, or an input that is never shown. Its box, its value, its updates
/// and its event are those of its control, which is made when the page is first shown, with every update since.
class UnmadeElement final : public Widget {
public:
    using Definition =
        std::variant<ui::Checkbox, ui::Input, ui::Text, ui::Button, ui::ColorChooserButton, ui::Multiline, ui::Slider>;
    using Maker = std::function<Control&(const ui::Element&)>;

    /// Nothing for an element whose control is made at once: a drop-down list, whose height is the one that its
    /// control settles, a list, a container, or a field with a line break, which a line of input keeps in its own way.
    static std::optional<Definition> stand_in_for(const ui::Element& element) {
        const auto* input = std::get_if<ui::Input>(&element);
        if (input) return has_line_break(input->default_text) ? std::nullopt : std::optional<Definition>(*input);
        return std::visit(
            [](const auto& definition) -> std::optional<Definition> {
                // The alternatives of `Definition` decide here: an element of another type gives
                // nothing, so `make_page` makes its control at once.
                if constexpr (std::is_constructible_v<Definition, decltype(definition)>) {
                    return definition;
                } else {
                    return std::nullopt;
                }
            },
            element);
    }

    /// An input that is never shown, as the one that a colour chooser writes into, needs no window of its own.
    template <class Element>
    static bool never_shown(const Element& element) {
        const auto* input = std::get_if<ui::Input>(&element);
        return input && !input->visible;
    }

    UnmadeElement(Site site, Definition definition, Maker make)
        : site_(site), definition_(std::move(definition)), make_(std::move(make)) {}

    bool made() const { return made_ != nullptr; }
    const std::string& key() const {
        // The key is returned by reference, so an element without one needs an empty string that
        // outlives the call.
        static const std::string none;
        return std::visit(
            [](const auto& definition) -> const std::string& {
                if constexpr (requires { definition.key; }) {
                    return definition.key;
                } else {
                    return none;
                }
            },
            definition_);
    }

    /// The value that its control would give.
    std::optional<ui::Value> value() const {
        if (const auto* box = std::get_if<ui::Checkbox>(&definition_)) return box->checked;
        if (const auto* input = std::get_if<ui::Input>(&definition_)) return input->default_text;
        // The control breaks lines with CR LF, and gives them back as LF.
        if (const auto* area = std::get_if<ui::Multiline>(&definition_))
            return replace_all(area->default_text, "\r\n", "\n");
        // The position is worked out here, since the raw default may lie out of range or between
        // two steps.
        if (const auto* slider = std::get_if<ui::Slider>(&definition_)) return position(*slider);
        return std::nullopt;
    }

    /// True when its box changed. Throws for a value of the wrong type, as its control does.
    bool update(const ui::Update& update) {
        // The box is compared across the whole update, even when the update itself makes the
        // control and `box` then asks that control.
        const Extent before = box().minimum;
        // A value of the wrong type makes `std::get` throw before anything is stored, so the
        // definition keeps its old value.
        if (update.value) std::visit([&](auto& definition) { take(definition, *update.value); }, definition_);
        if (update.button_color) {
            std::visit(
                [&](auto& definition) {
                    if constexpr (requires { definition.button_color; }) definition.button_color = update.button_color;
                },
                definition_);
        }
        // Set before the control may be made below, because `make` hands it on.
        if (update.disabled) disabled_ = update.disabled;
        // Only the control knows what it makes of a line break, so it is made now, though its page
        // may still be hidden, and gives the value from here on.
        if (const auto* input = std::get_if<ui::Input>(&definition_); input && has_line_break(input->default_text))
            make();
        return box().minimum != before;
    }

    Box box() override {
        // Until the control exists the box is worked out from the definition. Placing it only
        // notes the bounds, which `make` then passes to the control.
        if (made_) return made_->box();
        Box box = std::visit([&](const auto& definition) { return unmade_box(site_, definition); }, definition_);
        box.place = [this](Rect bounds) { bounds_ = bounds; };
        return box;
    }

    void show(bool shown) override {
        // The first showing makes the control, and hiding an element that has none does nothing.
        // An input that is never shown stays unmade even when its page appears.
        if (shown && !made_ && !never_shown(definition_)) make();
        if (made_) made_->show(shown);
    }

    /// Raises the element's event, if it has one, as its control would.
    void report_change() {
        if (made_) return made_->report_change();
        // Without a control the event goes straight into the queue under the element's key, and
        // only if its definition has events and enables them.
        const bool raises = std::visit(
            [](const auto& definition) {
                if constexpr (requires { definition.enable_events; }) {
                    return definition.enable_events;
                } else {
                    return false;
                }
            },
            definition_);
        if (raises) site_.surface.events.changed(key());
    }

private:
    static bool has_line_break(const std::string& text) { return text.find_first_of("\r\n") != text.npos; }

    // `update` visits these with whichever definition is held, so each alternative of `Definition`
    // needs its own overload. The new value replaces the default, and the control made later
    // starts with it.
    static void take(ui::Checkbox& box, const ui::Value& value) { box.checked = std::get<bool>(value); }
    static void take(ui::Input& input, const ui::Value& value) { input.default_text = std::get<std::string>(value); }
    static void take(ui::Text& text, const ui::Value& value) { text.text = std::get<std::string>(value); }
    static void take(ui::Button& button, const ui::Value& value) { button.text = std::get<std::string>(value); }
    static void take(ui::ColorChooserButton& button, const ui::Value& value) {
        button.text = std::get<std::string>(value);
    }
    static void take(ui::Multiline& area, const ui::Value& value) { area.default_text = std::get<std::string>(value); }
    static void take(ui::Slider& slider, const ui::Value& value) { slider.default_value = std::get<double>(value); }

    /// Where the slider's control puts its knob: a whole step, within its range, and the lowest for what is not a
    /// number.
    static double position(const ui::Slider& slider) {
        // The order of the arguments matters: `std::max(lowest, NaN)` gives its first argument, so
        // what is not a number becomes the lowest before the cast, which would be undefined for
        // it. In a range of 0 to 10, 7.8 gives 7, 12 gives 10 and NaN gives 0.
        const double lowest = slider.minimum, highest = slider.maximum;
        return static_cast<double>(static_cast<LPARAM>(std::min(highest, std::max(lowest, slider.default_value))));
    }

    void make() {
        // The updated definition already carries the text, value and colour. Only the disabled
        // state and the bounds live outside it and have to be handed over afterwards.
        made_ = &make_(std::visit([](const auto& definition) { return ui::Element(definition); }, definition_));
        if (disabled_) made_->update({.disabled = disabled_});
        if (const Box box = made_->box(); box.place && bounds_) box.place(*bounds_);
    }

    const Site site_;
    Definition definition_;
    const Maker make_;
    // Empty while no update has spoken of it, and the control then keeps the state it was made
    // with.
    std::optional<bool> disabled_;
    // Empty until the layout has placed the element.
    std::optional<Rect> bounds_;
    // Owned by the panel's `widgets_`. Once it is set, the panel finds the control in `controls_`
    // and passes over this element.
    Control* made_ = nullptr;
};

namespace {

[[noreturn]] void throw_no_element(const std::string& key) {
    throw std::invalid_argument("No element has the key '" + key + "'");
}

/// The control that a notification comes from; null for any other message.
HWND sender_of(const Message& message) {
    switch (message.id) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            // A command from a menu or an accelerator, or a scroll of a window's own bar, has zero
            // here and so counts as having no sender.
            return reinterpret_cast<HWND>(message.lparam);
        case WM_NOTIFY:
            return message.data<NMHDR>().hwndFrom;
        case WM_DRAWITEM:
            return message.data<DRAWITEMSTRUCT>().hwndItem;
        default:
            return nullptr;
    }
}

}  // namespace

// The base class comes first in the initialisation, so `hwnd()` is valid when `surface_` takes it.
// The controls have sizes when this ends, but no arrangement until the first `resize`.
Panel::Panel(HWND parent, const ui::Layout& layout, const Theme& theme, EventQueue& events)
    : NativeWindow(
          {.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, .extended_style = WS_EX_CONTROLPARENT, .parent = parent}),
      surface_{.panel = hwnd(), .theme = theme, .metrics = Metrics(GetDpiForWindow(parent)), .events = events} {
    // A text set this way raises the element's event too, which a plain `update` from the program
    // does not ask for.
    surface_.type_into = [this](const std::string& key, const std::string& text) {
        update(key, {.value = text});
        report_change(key);
    };
    page_ = make_page(layout, theme.colors.background, false);
    handlings_.emplace_back(*this, events);
    // Controls made after this loop get their handling in `make_later`.
    for (Control* control : controls_) {
        handlings_.emplace_back(*control, events);
    }
    measure();
    page_.show(true);
}

void Panel::resize(Extent extent) {
    // The same extent again costs nothing, unless `collect_boxes` has emptied `arranged_in_`
    // since. The position is left alone, as it belongs to the scroller.
    if (std::exchange(arranged_in_, extent) == extent) return;
    SetWindowPos(hwnd(), nullptr, 0, 0, extent.width, extent.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    arrange(root_, client_rect());
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The new sizes are only measured here. The caller has to `resize` afterwards, which then arranges
// even if the extent is the same.
void Panel::set_dpi(UINT dpi) {
    // The old fonts live until every control has its new one.
    const Metrics old = std::exchange(surface_.metrics, Metrics(dpi));
    measure();
}

ui::Values Panel::values() const {
    ui::Values values;
    for (const Control* control : controls_) {
        if (control->key().empty()) continue;
        if (auto value = control->value()) values[control->key()] = std::move(*value);
    }
    for (const UnmadeElement* element : unmade_) {
        // An element that has been made was already asked through its control in the loop above.
        if (element->made() || element->key().empty()) continue;
        if (auto value = element->value()) values[element->key()] = std::move(*value);
    }
    return values;
}

bool Panel::update(const std::string& key, const ui::Update& update) {
    Control* const found = find_control(key);
    if (!found) {
        // The key may belong to an element without a control. If it belongs to none at all,
        // `unmade_named` throws.
        if (!unmade_named(key).update(update)) return false;
        collect_boxes();
        return true;
    }
    Control& control = *found;
    // A disabled control would take the keyboard with it, and its neighbour would be pressed by keys not meant for it.
    if (update.disabled == true && GetFocus() == control.hwnd()) {
        // The panel itself holds the focus meanwhile, and the lender is noted so that only this
        // control can get it back.
        focus_lender_ = control.hwnd();
        SetFocus(hwnd());
    }
    const Extent before = control.box().minimum;
    control.update(update);
    // Comes after the update, since a disabled window cannot take the focus. If the user has moved
    // on to another control meanwhile, the panel no longer has the focus and nothing is taken from
    // that control.
    if (update.disabled == false && GetFocus() == hwnd() && focus_lender_ == control.hwnd()) SetFocus(focus_lender_);

    // An unchanged box leaves the arrangement valid, so the caller need not lay the window out
    // again.
    if (control.box().minimum == before) return false;
    collect_boxes();
    return true;
}

Control* Panel::control_of(HWND window) const {
    // Only a control's own window matches, not a window inside it.
    const auto control = std::ranges::find(controls_, window, &Control::hwnd);
    return control != controls_.end() ? *control : nullptr;
}

void Panel::paint_drawn_controls() const {
    // DCX_CLIPCHILDREN is left out on purpose of the call's effect: the areas of the child windows
    // stay drawable, which the panel's WS_CLIPCHILDREN style would otherwise cut away.
    const HDC context = GetDCEx(hwnd(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!context) return;
    for (Control* control : controls_) {
        if (auto* drawn = dynamic_cast<PaintedControl*>(control)) drawn->paint_in_parent(context);
    }
    ReleaseDC(hwnd(), context);
}

Answer Panel::handle(const Message& message) {
    // Tells the system that the background is done, as WM_PAINT fills it together with what the
    // widgets draw behind themselves.
    if (message.id == WM_ERASEBKGND) return TRUE;
    if (message.id == WM_PAINT) {
        Canvas::paint(hwnd(), surface_.theme.colors.background, [this](Canvas& canvas) { paint(canvas); });
        return 0;
    }
    // Windows sends a control's notifications to its parent, so they are handed back to the
    // control that they concern.
    Control* sender = control_of(sender_of(message));
    return sender ? sender->notified(message) : std::nullopt;
}

void Panel::paint(Canvas& canvas) const {
    for (const auto& widget : widgets_) {
        if (widget->shown()) widget->paint_behind(canvas);
    }
}

Page Panel::make_page(const ui::Layout& layout, Rgb background, bool shown_later) {
    Page page;
    for (const ui::Row& row : layout) {
        auto& widgets = page.rows.emplace_back();
        for (const ui::Element& element : row) {
            auto definition = shown_later || UnmadeElement::never_shown(element) ? UnmadeElement::stand_in_for(element)
                                                                                 : std::nullopt;
            if (!definition) {
                widgets.push_back(add(element, background));
                continue;
            }
            // The number is taken now, while the layout is read, not when the control is made. If
            // three elements take 0, 1 and 2 and the second is made last, it still goes between
            // the others.
            const auto make = [this, background, order = next_order_++](const ui::Element& made) -> Control& {
                return make_later(made, background, order);
            };
            auto& unmade = widgets_.emplace_back(
                std::make_unique<UnmadeElement>(Site{surface_, background}, std::move(*definition), make));
            // `widgets_` owns the element, while this list and the page only point to it.
            unmade_.push_back(static_cast<UnmadeElement*>(unmade.get()));
            widgets.push_back(unmade.get());
        }
    }
    return page;
}

Widget* Panel::add(const ui::Element& element, Rgb background) {
    // The number is taken before the widget is made, so a container has a lower one than the
    // elements inside it.
    return add_in_order(element, background, next_order_++);
}

Control& Panel::make_later(const ui::Element& element, Rgb background, int order) {
    auto& control = dynamic_cast<Control&>(*add_in_order(element, background, order));
    // The loops over all controls may have run before this one existed, so it gets its handling
    // and its measurements here.
    handlings_.emplace_back(control, surface_.events);
    control.measure();
    // The Tab key follows the order of the windows, so it takes its place after the control before it.
    const auto place = std::ranges::find(controls_, &control);
    const HWND before = place == controls_.begin() ? HWND_TOP : (*std::prev(place))->hwnd();
    SetWindowPos(control.hwnd(), before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    return control;
}

Widget* Panel::add_in_order(const ui::Element& element, Rgb background, int order) {
    const Site site{surface_, background};
    const PageMaker page_maker = std::bind_front(&Panel::make_page, this);
    // Making a container calls `make_page`, which adds its contents to `widgets_` before the
    // container itself is there. With 2 widgets before and 3 inside, those take places 2 to 4, and
    // the container is then inserted at 2 and moves them to 3 to 5.
    const auto widgets_before = std::ssize(widgets_);

    std::unique_ptr<Widget> widget = std::visit(
        [&](const auto& definition) {
            // Widgets that hold pages have a `make_widget` that also takes the page maker, and are
            // told apart by the shorter call not compiling.
            if constexpr (requires { make_widget(site, definition); }) {
                return make_widget(site, definition);
            } else {
                return make_widget(site, definition, page_maker);
            }
        },
        element);

    Widget* added = widgets_.insert(widgets_.begin() + widgets_before, std::move(widget))->get();
    if (auto* control = dynamic_cast<Control*>(added)) {
        // A container comes before what it holds, which took later places.
        const auto place = std::ranges::upper_bound(orders_, order) - orders_.begin();
        // Both vectors must change together, as a place in one stands for the same control in the
        // other. With orders 0, 2 and 3, a control of order 1 goes in at place 1 of each.
        orders_.insert(orders_.begin() + place, order);
        controls_.insert(controls_.begin() + place, control);
    }
    return added;
}

void Panel::measure() {
    for (Control* control : controls_) {
        control->measure();
    }
    // The boxes report what was just measured, so they are collected last.
    collect_boxes();
}

void Panel::collect_boxes() {
    // Without this, `resize` would take the old arrangement for a current one whenever the extent
    // stays the same.
    arranged_in_.reset();
    const ui::Padding margins = surface_.theme.margins;
    root_ = {.pages = {page_.boxes()}, .padding = surface_.metrics.scale(all_round(margins.x, margins.y))};
}

Control* Panel::find_control(const std::string& key) const {
    const auto control = std::ranges::find(controls_, key, &Control::key);
    // Controls without a key have an empty one, so an empty key would otherwise find the first of
    // them.
    return key.empty() || control == controls_.end() ? nullptr : *control;
}

UnmadeElement& Panel::unmade_named(const std::string& key) const {
    const auto unmade = std::ranges::find_if(unmade_, [&](const UnmadeElement* element) {
        return !element->made() && !key.empty() && element->key() == key;
    });
    if (unmade == unmade_.end()) throw_no_element(key);
    return **unmade;
}

void Panel::report_change(const std::string& key) const {
    // Made controls are asked first. A key that neither search finds throws.
    if (Control* const control = find_control(key)) return control->report_change();
    unmade_named(key).report_change();
}

}  // namespace kestrova::windows
