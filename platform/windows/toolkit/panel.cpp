#include "platform/windows/toolkit/panel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

/// The control that a notification comes from; null for any other message.
HWND sender_of(const Message& message) {
    switch (message.id) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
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

Panel::Panel(HWND parent, const ui::Layout& layout, const Theme& theme, EventQueue& events)
    : NativeWindow(
          {.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, .extended_style = WS_EX_CONTROLPARENT, .parent = parent}),
      surface_{.panel = hwnd(), .theme = theme, .metrics = Metrics(GetDpiForWindow(parent)), .events = events} {
    surface_.type_into = [this](const std::string& key, const std::string& text) {
        update(key, {.value = text});
        control_named(key).report_change();
    };
    page_ = make_page(layout, theme.colors.background);
    handlings_.emplace_back(*this, events);
    for (Control* control : controls_) {
        handlings_.emplace_back(*control, events);
    }
    measure();
    page_.show(true);
}

void Panel::resize(Extent extent) {
    if (std::exchange(arranged_in_, extent) == extent) return;
    SetWindowPos(hwnd(), nullptr, 0, 0, extent.width, extent.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    arrange(root_, client_rect());
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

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
    return values;
}

bool Panel::update(const std::string& key, const ui::Update& update) {
    Control& control = control_named(key);
    // A disabled control would take the keyboard with it, and its neighbour would be pressed by keys not meant for it.
    if (update.disabled == true && GetFocus() == control.hwnd()) {
        focus_lender_ = control.hwnd();
        SetFocus(hwnd());
    }
    const Extent before = control.box().minimum;
    control.update(update);
    if (update.disabled == false && GetFocus() == hwnd() && focus_lender_ == control.hwnd()) SetFocus(focus_lender_);

    if (control.box().minimum == before) return false;
    collect_boxes();
    return true;
}

Control* Panel::control_of(HWND window) const {
    const auto control = std::ranges::find(controls_, window, &Control::hwnd);
    return control != controls_.end() ? *control : nullptr;
}

Answer Panel::handle(const Message& message) {
    if (message.id == WM_ERASEBKGND) return TRUE;
    if (message.id == WM_PAINT) {
        Canvas::paint(hwnd(), surface_.theme.colors.background, [this](Canvas& canvas) { paint(canvas); });
        return 0;
    }
    Control* sender = control_of(sender_of(message));
    return sender ? sender->notified(message) : std::nullopt;
}

void Panel::paint(Canvas& canvas) const {
    for (const auto& widget : widgets_) {
        if (widget->shown()) widget->paint_behind(canvas);
    }
}

Page Panel::make_page(const ui::Layout& layout, Rgb background) {
    Page page;
    for (const ui::Row& row : layout) {
        auto& widgets = page.rows.emplace_back();
        for (const ui::Element& element : row) {
            widgets.push_back(add(element, background));
        }
    }
    return page;
}

Widget* Panel::add(const ui::Element& element, Rgb background) {
    const Site site{surface_, background};
    const PageMaker page_maker = std::bind_front(&Panel::make_page, this);
    const auto widgets_before = std::ssize(widgets_), controls_before = std::ssize(controls_);

    std::unique_ptr<Widget> widget = std::visit(
        [&](const auto& definition) {
            if constexpr (requires { make_widget(site, definition); }) {
                return make_widget(site, definition);
            } else {
                return make_widget(site, definition, page_maker);
            }
        },
        element);

    Widget* added = widgets_.insert(widgets_.begin() + widgets_before, std::move(widget))->get();
    if (auto* control = dynamic_cast<Control*>(added)) controls_.insert(controls_.begin() + controls_before, control);
    return added;
}

void Panel::measure() {
    for (Control* control : controls_) {
        control->measure();
    }
    collect_boxes();
}

void Panel::collect_boxes() {
    arranged_in_.reset();
    const ui::Padding margins = surface_.theme.margins;
    root_ = {.pages = {page_.boxes()}, .padding = surface_.metrics.scale(all_round(margins.x, margins.y))};
}

Control& Panel::control_named(const std::string& key) const {
    const auto control = std::ranges::find(controls_, key, &Control::key);
    if (key.empty() || control == controls_.end()) throw std::invalid_argument("No element has the key '" + key + "'");
    return **control;
}

}  // namespace kestrova::windows
