#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <utility>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

/// The control is only the strip of titles. The pages' controls are its siblings, below it on the panel.
class Tabs final : public PaintedControl {
public:
    Tabs(Site site, const ui::TabGroup& group, const PageMaker& make_page)
        : PaintedControl(
              site, {.window_class = WC_TABCONTROLW, .style = WS_TABSTOP | TCS_FOCUSONBUTTONDOWN, .stretch_x = true}) {
        for (const ui::Tab& tab : group.tabs) {
            std::wstring title = without_access_key(tab.title);
            const TCITEMW item{.mask = TCIF_TEXT, .pszText = title.data()};
            send(TCM_INSERTITEMW, tabs_.size(), &item);
            // Only the first is shown at the start.
            tabs_.push_back({widen(tab.title), make_page(tab.layout, background(), !tabs_.empty())});
        }
    }

    Box box() override {
        Box box = Control::box();
        box.padding = metrics().scale(all_round(8, 6));
        box.padding.top += strip_height_;
        for (const Tab& tab : tabs_) {
            box.pages.push_back(tab.page.boxes());
        }
        return box;
    }

    void show(bool shown) override {
        Control::show(shown);
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            tabs_[i].page.show(shown && i == chosen());
        }
    }

    void paint_behind(Canvas& canvas) override {
        canvas.framed(bounds().inset({0, strip_height_, 0, 0}), background(), tinted(background(), 0.2),
                      surface().hairline(), surface().corner_radius());
    }

    Answer notified(const Message& message) override {
        if (message.id != WM_NOTIFY || message.data<NMHDR>().code != static_cast<UINT>(TCN_SELCHANGE))
            return std::nullopt;
        show(true);
        const RECT area = to_native(bounds());
        RedrawWindow(surface().panel, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return 0;
    }

private:
    struct Tab {
        std::wstring title;
        Page page;
    };

    std::size_t chosen() const { return static_cast<std::size_t>(send(TCM_GETCURSEL)); }

    Rect title_rect(std::size_t index) const {
        RECT rect{};
        send(TCM_GETITEMRECT, index, &rect);
        return to_rect(rect);
    }

    Answer handle(const Message& message) override {
        const Answer answer = PaintedControl::handle(message);
        if (message.id != WM_MOUSEMOVE) return answer;

        TCHITTESTINFO pointer{.pt = {GET_X_LPARAM(message.lparam), GET_Y_LPARAM(message.lparam)}};
        const auto index = static_cast<std::size_t>(send(TCM_HITTEST, 0, &pointer));
        if (std::exchange(pointed_at_, index) != index) repaint();
        // The control's own highlighting is never drawn, and would keep a timer running.
        return 0;
    }

    std::wstring sample() const override {
        std::wstring titles;
        for (const Tab& tab : tabs_) {
            titles += tab.title;
        }
        return titles;
    }

    Extent fit() override {
        // A strip that is too narrow for a new font would scroll, and give the rectangles of that.
        Control::place(unplaced);
        send(TCM_SETPADDING, 0, MAKELPARAM(scale(12), 0));
        send(TCM_SETITEMSIZE, 0, MAKELPARAM(0, metrics().extent(font(), {1, 1}).height + scale(8)));
        const Rect last = title_rect(tabs_.size() - 1);
        strip_height_ = last.bottom();
        return {last.right() + scale(8), strip_height_};
    }

    void place(Rect bounds) override { Control::place({bounds.x, bounds.y, bounds.width, strip_height_}); }

    void paint(Canvas& canvas) override {
        const int radius = surface().corner_radius();
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            const Rect rect = title_rect(i);
            const bool is_chosen = i == chosen();
            if (is_chosen || (hovered() && i == pointed_at_)) {
                const Rgb face = tinted(background(), is_chosen ? 0.16 : 0.09);
                // Its lower corners lie outside the strip.
                canvas.framed(rect.inset({0, 0, 0, -radius}), face, is_chosen && shows_focus() ? ink_on(face) : face,
                              surface().hairline(), radius);
            }
            if (is_chosen) canvas.fill(rect.inset({0, rect.height - scale(3), 0, 0}), accent());
            const Rgb ink = theme().text_on(background());
            canvas.text(tabs_[i].title, rect, font(), is_chosen ? ink : blend(ink, background(), 0.22),
                        one_line | DT_CENTER);
        }
    }

    std::vector<Tab> tabs_;
    int strip_height_ = 0;
    std::size_t pointed_at_ = 0;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::TabGroup& group, const PageMaker& make_page) {
    return std::make_unique<Tabs>(element_site(site), group, make_page);
}

}  // namespace kestrova::windows
