// The widgets that need no window of their own.

#include <utility>

#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

/// A rectangle of one colour, with rows on it or without.
class Patch final : public Widget {
public:
    Patch(Rgb color, bool stretch_x, Page page = {}) : color_(color), stretch_x_(stretch_x), page_(std::move(page)) {}

    Box box() override {
        return {.stretch_x = stretch_x_, .pages = {page_.boxes()}, .place = [this](Rect bounds) { bounds_ = bounds; }};
    }

    void show(bool shown) override {
        Widget::show(shown);
        page_.show(shown);
    }

    void paint_behind(Canvas& canvas) override { canvas.fill(bounds_, color_); }

private:
    const Rgb color_;
    const bool stretch_x_;
    const Page page_;
    Rect bounds_;
};

class Separator final : public Widget {
public:
    explicit Separator(Site site) : site_(site) {}

    Box box() override {
        return {.minimum = {0, site_.surface.hairline()},
                .margin = site_.surface.margin(1, 3),
                .stretch_x = true,
                .place = [this](Rect bounds) { bounds_ = bounds; }};
    }

    void paint_behind(Canvas& canvas) override { canvas.fill(bounds_, tinted(site_.background, 0.2)); }

private:
    const Site site_;
    Rect bounds_;
};

}  // namespace

BoxPage Page::boxes() const {
    BoxPage page;
    for (const auto& row : rows) {
        BoxRow& boxes = page.emplace_back();
        for (Widget* widget : row) {
            boxes.push_back(widget->box());
        }
    }
    return page;
}

void Page::show(bool shown) const {
    for (const auto& row : rows) {
        for (Widget* widget : row) {
            widget->show(shown);
        }
    }
}

std::unique_ptr<Widget> make_widget(Site site, const ui::HSeparator&) {
    return std::make_unique<Separator>(site);
}

std::unique_ptr<Widget> make_widget(Site site, const ui::Push& push) {
    return std::make_unique<Patch>(parse_color(push.background_color).value_or(site.background), true);
}

std::unique_ptr<Widget> make_widget(Site site, const ui::Frame& frame, const PageMaker& make_page) {
    const Rgb background = parse_color(frame.background_color).value_or(site.background);
    return std::make_unique<Patch>(background, frame.expand_x, make_page(frame.layout, background, false));
}

}  // namespace kestrova::windows
