#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

Control::Kind trackbar_kind(const ui::Slider& slider) {
    return {.window_class = TRACKBAR_CLASSW,
            .style = WS_TABSTOP | TBS_NOTICKS | TBS_BOTH | TBS_FIXEDLENGTH | TBS_DOWNISLEFT,
            .key = slider.key,
            .enable_events = slider.enable_events,
            .stretch_x = slider.expand_x,
            .gap = 0};
}

Extent trackbar_extent(const Metrics& metrics) {
    return {metrics.scale(160), metrics.scale(22)};
}

class Trackbar final : public PaintedControl {
public:
    Trackbar(Site site, const ui::Slider& slider)
        : PaintedControl(site, trackbar_kind(slider)), lowest_(slider.minimum), highest_(slider.maximum) {
        send(TBM_SETRANGEMIN, FALSE, slider.minimum);
        send(TBM_SETRANGEMAX, FALSE, slider.maximum);
        send(TBM_SETPAGESIZE, 0, std::max((slider.maximum - slider.minimum) / 10, 1));
        set_value(slider.default_value);
    }

    std::optional<ui::Value> value() const override { return static_cast<double>(send(TBM_GETPOS)); }

    Answer notified(const Message& message) override {
        if (message.id != WM_HSCROLL) return std::nullopt;
        repaint();
        if (LOWORD(message.wparam) != TB_ENDTRACK) report_change();
        return 0;
    }

private:
    void set_value(const ui::Value& value) override {
        // In this order a position that is not a number becomes the lowest.
        send(TBM_SETPOS, TRUE, std::min(highest_, std::max(lowest_, std::get<double>(value))));
    }

    Extent fit() override {
        send(TBM_SETTHUMBLENGTH, scale(20));
        return trackbar_extent(metrics());
    }

    void paint(Canvas& canvas) override {
        RECT channel{}, thumb{};
        send(TBM_GETCHANNELRECT, 0, &channel);
        send(TBM_GETTHUMBRECT, 0, &thumb);
        const int height = client_rect().height;
        const Rect knob_place{thumb.left, 0, thumb.right - thumb.left, height};
        const auto disc = [&](int diameter, Rgb color) {
            canvas.fill(knob_place.centred({2 * scale(diameter / 2), 2 * scale(diameter / 2)}), color, height);
        };

        const int thickness = 2 * scale(2);
        Rect track{channel.left, (height - thickness) / 2, channel.right - channel.left, thickness};
        canvas.fill(track, tinted(background(), 0.3), thickness);
        track.width = knob_place.x - track.x;
        canvas.fill(track, accent(), thickness);

        if (shows_focus()) {
            disc(22, ink_on(background()));
            disc(20, background());
        }
        disc(18, tinted(background(), 0.92));
        disc(GetCapture() == hwnd() ? 8 : hovered() ? 12 : 10, accent());
    }

    const double lowest_;
    const double highest_;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Slider& slider) {
    return std::make_unique<Trackbar>(element_site(site), slider);
}

Box unmade_box(Site site, const ui::Slider& slider) {
    return Control::unmade_box(element_site(site), trackbar_kind(slider), {},
                               [](const Metrics& metrics, HFONT) { return trackbar_extent(metrics); });
}

}  // namespace kestrova::windows
