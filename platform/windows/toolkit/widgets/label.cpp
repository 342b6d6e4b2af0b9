#include <windows.h>

#include <commctrl.h>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

Control::Kind label_kind(const ui::Text& text) {
    return {.window_class = WC_STATICW,
            .style = SS_NOPREFIX,
            .text = widen(text.text),
            .key = text.key,
            .font = text.font,
            .stretch_x = text.expand_x};
}

class Label final : public PaintedControl {
public:
    Label(Site site, const ui::Text& text)
        : PaintedControl(site, label_kind(text)),
          size_(text.size),
          color_(parse_color(text.text_color).value_or(theme().text_on(background()))),
          alignment_(text.justification == ui::Justification::center ? DT_CENTER : DT_LEFT),
          text_(widen(text.text)) {}

private:
    void set_value(const ui::Value& value) override {
        text_ = widen(std::get<std::string>(value));
        SetWindowTextW(hwnd(), text_.c_str());
    }

    Answer handle(const Message& message) override {
        if (message.id != WM_SETTEXT && message.id != WM_UPDATEUISTATE) return PaintedControl::handle(message);
        // On these the standard label would draw itself at once, in its own colours.
        return DefWindowProcW(hwnd(), message.id, message.wparam, message.lparam);
    }

    std::wstring sample() const override { return text_; }
    Extent fit() override { return extent_of(text_, size_); }

    void paint(Canvas& canvas) override {
        canvas.text(text_, client_rect(), font(), color_, wrapped_text | alignment_);
    }

    const std::optional<ui::Size> size_;
    const Rgb color_;
    const UINT alignment_;
    std::wstring text_;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Text& text) {
    const Rgb background = parse_color(text.background_color)
                               .value_or(site.surface.theme.colors.label_background.value_or(site.background));
    return std::make_unique<Label>(Site{site.surface, background}, text);
}

Box unmade_box(Site site, const ui::Text& text) {
    const std::wstring shown = widen(text.text);
    return Control::unmade_box(site, label_kind(text), shown, [&](const Metrics& metrics, HFONT font) {
        return text_extent_at_least(metrics, font, shown, text.size);
    });
}

}  // namespace kestrova::windows
