#include <windows.h>

#include <commctrl.h>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

constexpr int tick_box_side = 16;
constexpr int caption_indent = 23;

Control::Kind tick_box_kind(const ui::Checkbox& checkbox) {
    return {.window_class = WC_BUTTONW,
            .style = WS_TABSTOP | BS_AUTOCHECKBOX,
            .text = without_access_key(checkbox.text),
            .key = checkbox.key,
            .enable_events = checkbox.enable_events,
            .gap = 0};
}

Extent tick_box_extent(const Metrics& metrics, HFONT font, const std::wstring& caption) {
    return grown(text_extent_at_least(metrics, font, caption, std::nullopt),
                 metrics.scale(Insets{caption_indent, 1, 4, 1}));
}

class TickBox final : public PaintedControl {
public:
    TickBox(Site site, const ui::Checkbox& checkbox)
        : PaintedControl(site, tick_box_kind(checkbox)),
          caption_(widen(checkbox.text)),
          color_(parse_color(checkbox.text_color).value_or(theme().text_on(background()))),
          tip_(widen(checkbox.tooltip)) {
        if (checkbox.checked) set_value(true);
    }

    std::optional<ui::Value> value() const override { return checked(); }

    Answer notified(const Message& message) override {
        if (message.id == WM_COMMAND && HIWORD(message.wparam) == BN_CLICKED) report_change();
        return PaintedControl::notified(message);
    }

private:
    bool checked() const { return send(BM_GETCHECK) == BST_CHECKED; }
    void set_value(const ui::Value& value) override { send(BM_SETCHECK, std::get<bool>(value)); }

    Answer handle(const Message& message) override {
        // Made only once the pointer comes, which spares the window's start.
        if (message.id == WM_MOUSEMOVE && !tip_.empty() && !tooltip_) add_tooltip();
        return PaintedControl::handle(message);
    }

    void add_tooltip() {
        tooltip_.reset(check(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0,
                                             0, hwnd(), nullptr, nullptr, nullptr)));
        // Both versions of the common controls take the structure at this size.
        TTTOOLINFOW tool{.cbSize = static_cast<UINT>(TTTOOLINFOW_V2_SIZE),
                         .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                         .hwnd = surface().panel,
                         .uId = reinterpret_cast<UINT_PTR>(hwnd()),
                         .lpszText = tip_.data()};
        SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        set_tooltip_font();
    }

    void set_tooltip_font() {
        const HFONT tip_font = metrics().font(theme().font, tip_);
        SendMessageW(tooltip_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(tip_font), FALSE);
    }

    std::wstring sample() const override { return caption_; }

    Extent fit() override {
        if (tooltip_) set_tooltip_font();
        return tick_box_extent(metrics(), font(), caption_);
    }

    void paint(Canvas& canvas) override {
        const Rect rect = client_rect();
        const Rect caption = rect.inset(metrics().scale(Insets{caption_indent, 1, 0, 1}));
        if (shows_focus()) {
            canvas.framed(rect.inset({caption.x - scale(4), 0, 0, 0}), background(), tinted(background(), 0.75),
                          surface().hairline(), scale(3));
        }
        canvas.text(caption_, caption, font(), enabled() ? color_ : blend(color_, background(), 0.5), wrapped_text);

        const int side = scale(tick_box_side);
        paint_box(canvas, {0, (rect.height - side) / 2, side, side});
    }

    void paint_box(Canvas& canvas, Rect box) {
        const double light = send(BM_GETSTATE) & BST_PUSHED ? 0.3 : hovered() ? 0.16 : 0;
        if (!checked()) {
            canvas.framed(box, tinted(background(), 0.06 + light), tinted(background(), 0.6 + light),
                          surface().hairline(), scale(3));
            return;
        }
        canvas.fill(box, blend(accent(), white, light), scale(3));
        const auto at = [&](double x, double y) { return Point{box.x + x * box.width, box.y + y * box.height}; };
        canvas.line(at(0.25, 0.52), at(0.43, 0.70), box.width / 8.5, theme().colors.button_text);
        canvas.line(at(0.43, 0.70), at(0.76, 0.32), box.width / 8.5, theme().colors.button_text);
    }

    const std::wstring caption_;
    const Rgb color_;
    std::wstring tip_;
    Owner<HWND, DestroyWindow> tooltip_;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Checkbox& checkbox) {
    return std::make_unique<TickBox>(element_site(site), checkbox);
}

Box unmade_box(Site site, const ui::Checkbox& checkbox) {
    const std::wstring caption = widen(checkbox.text);
    return Control::unmade_box(site, tick_box_kind(checkbox), caption, [&](const Metrics& metrics, HFONT font) {
        return tick_box_extent(metrics, font, caption);
    });
}

}  // namespace kestrova::windows
