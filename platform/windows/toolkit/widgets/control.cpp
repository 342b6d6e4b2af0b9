#include "platform/windows/toolkit/widgets/control.h"

#include <algorithm>
#include <utility>

#include "platform/strings.h"
#include "platform/windows/text.h"

namespace kestrova::windows {

Control::Control(Site site, const Kind& kind)
    : NativeWindow({.window_class = kind.window_class,
                    .text = kind.text,
                    .style = WS_CHILD | kind.style,
                    .parent = site.surface.panel,
                    .bounds = {unplaced.x, unplaced.y, kind.unplaced_width, unplaced.height}}),
      site_(site),
      kind_(kind) {
    // Before it is given any text, which it would otherwise lay out twice.
    take_font({});
}

Box Control::unmade_box(Site site, const Kind& kind, const std::wstring& sample,
                        const std::function<Extent(const Metrics&, HFONT)>& least) {
    Surface& surface = site.surface;
    const HFONT font = surface.metrics.font(kind.font.value_or(surface.theme.font), sample);
    return {.minimum = least(surface.metrics, font),
            .margin = surface.margin(1, kind.gap),
            .stretch_x = kind.stretch_x,
            .stretch_y = kind.stretch_y};
}

void Control::update(const ui::Update& update) {
    if (update.value) {
        set_value(*update.value);
        measure();
    }
    if (update.button_color) set_button_color(*update.button_color);
    if (update.disabled) EnableWindow(hwnd(), !*update.disabled);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void Control::report_change() {
    if (kind_.enable_events) surface().events.changed(key());
}

void Control::measure() {
    take_font(sample());
    minimum_ = fit();
}

void Control::take_font(const std::wstring& text) {
    const HFONT font = metrics().font(kind_.font.value_or(theme().font), text);
    if (std::exchange(font_, font) != font) send(WM_SETFONT, font, FALSE);
}

Box Control::box() {
    return {.minimum = minimum_,
            .margin = surface().margin(1, kind_.gap),
            .stretch_x = kind_.stretch_x,
            .stretch_y = kind_.stretch_y,
            .place = [this](Rect bounds) {
                bounds_ = bounds;
                // One on a hidden page is moved when it is shown.
                if (shown()) place(bounds);
            }};
}

void Control::show(bool shown) {
    if (shown == this->shown()) return;
    Widget::show(shown);
    // One that has no place yet appears where it is first placed, in the same step.
    if (shown && bounds_ != Rect{}) place(bounds_);
    if (!shown && std::exchange(mapped_, false)) ShowWindow(hwnd(), SW_HIDE);
}

void Control::place(Rect bounds) {
    const bool appears = shown() && !mapped_;
    SetWindowPos(hwnd(), nullptr, bounds.x, bounds.y, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (appears ? SWP_SHOWWINDOW : SWP_NOREDRAW));
    mapped_ = mapped_ || appears;
}

Extent Control::extent_of(const std::wstring& text, std::optional<ui::Size> size) const {
    return text_extent_at_least(metrics(), font(), text, size);
}

Extent text_extent_at_least(const Metrics& metrics, HFONT font, const std::wstring& text,
                            std::optional<ui::Size> size) {
    const Extent needed = metrics.text_extent(font, text);
    const Extent asked = size ? metrics.extent(font, *size) : Extent{};
    return {std::max(needed.width, asked.width), std::max(needed.height, asked.height)};
}

Site element_site(Site site) {
    return {site.surface, site.surface.theme.colors.element_background.value_or(site.background)};
}

std::wstring without_access_key(const std::string& text) {
    return widen(replace_all(text, "&", "&&"));
}

}  // namespace kestrova::windows
