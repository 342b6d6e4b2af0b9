#include "platform/windows/toolkit/widgets/field.h"

#include "platform/windows/toolkit/dark_mode.h"

namespace kestrova::windows {

Field::Field(Site site, const Kind& kind, const Look& look)
    : Control(site, kind),
      size_(look.size),
      face_(parse_color(look.background_color).value_or(theme().input_on(background()))),
      ink_(parse_color(look.text_color).value_or(theme().text_on(face_))) {
    if (scrolls()) match_scroll_bars(hwnd(), face_);
}

Answer Field::notified(const Message& message) {
    if (message.id != WM_CTLCOLOREDIT && message.id != WM_CTLCOLORSTATIC && message.id != WM_CTLCOLORLISTBOX) {
        return std::nullopt;
    }
    const auto context = reinterpret_cast<HDC>(message.wparam);
    SetTextColor(context, to_native(ink()));
    SetBkColor(context, to_native(face()));
    SetDCBrushColor(context, to_native(face()));
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

void Field::paint_behind(Canvas& canvas) {
    canvas.framed(bounds(), face(), focused() ? accent() : tinted(face(), 0.2), surface().hairline(),
                  surface().corner_radius());
}

Answer Field::handle(const Message& message) {
    if (message.id == WM_SETFOCUS || message.id == WM_KILLFOCUS || message.id == WM_ENABLE) {
        const RECT frame = to_native(bounds());
        InvalidateRect(surface().panel, &frame, FALSE);
    }
    return std::nullopt;
}

Extent Field::fit() {
    return least_extent(metrics(), font(), size_);
}

Extent Field::least_extent(const Metrics& metrics, HFONT font, ui::Size size) {
    Extent extent = grown(metrics.extent(font, size), padding(metrics, size));
    extent.width += scrolls(size) ? GetSystemMetricsForDpi(SM_CXVSCROLL, metrics.dpi()) : metrics.scale(6);
    return extent;
}

void Field::place(Rect bounds) {
    Control::place(bounds.inset(padding()));
}

Insets Field::padding(const Metrics& metrics, ui::Size size) {
    return metrics.scale(scrolls(size) ? Insets{6, 3, 3, 3} : all_round(5, 3));
}

}  // namespace kestrova::windows
