#pragma once

#include "platform/windows/toolkit/widgets/control.h"

namespace kestrova::windows {

/// A control that draws its own contents in our colours, inside a frame that is drawn on the panel.
class Field : public Control {
public:
    struct Look {
        ui::Size size;
        ui::Color text_color;
        ui::Color background_color;
    };

    Field(Site site, const Kind& kind, const Look& look);

    /// At so many characters, in that font.
    static Extent least_extent(const Metrics& metrics, HFONT font, ui::Size size);

    Answer notified(const Message& message) override;
    void paint_behind(Canvas& canvas) override;

protected:
    Answer handle(const Message& message) override;
    Extent fit() override;
    void place(Rect bounds) override;

    Rgb face() const { return enabled() ? face_ : blend(face_, background(), 0.6); }
    Rgb ink() const { return enabled() ? ink_ : blend(ink_, face(), 0.45); }

private:
    static bool scrolls(ui::Size size) { return size.rows > 1; }
    static Insets padding(const Metrics& metrics, ui::Size size);
    bool scrolls() const { return scrolls(size_); }
    Insets padding() const { return padding(metrics(), size_); }

    const ui::Size size_;
    const Rgb face_;
    const Rgb ink_;
};

}  // namespace kestrova::windows
