#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/strings.h"
#include "platform/windows/text.h"
#include "platform/windows/toolkit/model/lengths.h"
#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

constexpr int choice_indent = 7;
constexpr int arrow_width = 28;

class DropDown final : public PaintedControl {
public:
    DropDown(Site site, const ui::Combo& combo)
        : PaintedControl(site,
                         {.window_class = WC_COMBOBOXW,
                          .style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          .key = combo.key,
                          .enable_events = combo.enable_events,
                          .font = combo.font,
                          .stretch_x = combo.expand_x,
                          .gap = 2,
                          // Its list is a window of the desktop as wide as it: a wide one costs milliseconds to make
                          // (under Wine an X window backs it), and it is sized anew when placed.
                          .unplaced_width = 100}),
          choices_(combo.choices),
          size_(combo.size),
          face_(parse_color(combo.background_color).value_or(theme().input_on(background()))),
          ink_(parse_color(combo.text_color).value_or(theme().text_on(face_))) {
        for (const std::string& choice : choices_) {
            send(CB_ADDSTRING, 0, widen(choice).c_str());
        }
        set_value(combo.default_value);
    }

    Role role() const override { return dropped() ? Role::open_list : Role::plain; }
    std::optional<ui::Value> value() const override { return chosen_; }

    Answer notified(const Message& message) override {
        if (message.id == WM_DRAWITEM) {
            paint_choice(message.data<DRAWITEMSTRUCT>());
            return TRUE;
        }
        if (message.id != WM_COMMAND) return std::nullopt;
        // Moving through the open list is not yet a choice.
        const int code = HIWORD(message.wparam);
        if (code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !dropped())) take_selection();
        repaint();
        return 0;
    }

private:
    bool dropped() const { return send(CB_GETDROPPEDSTATE) != 0; }

    void set_value(const ui::Value& value) override {
        chosen_ = std::get<std::string>(value);
        const auto choice = std::ranges::find(choices_, chosen_);
        send(CB_SETCURSEL, choice == choices_.end() ? -1 : choice - choices_.begin());
    }

    void take_selection() {
        const auto index = static_cast<std::size_t>(send(CB_GETCURSEL));
        if (index >= choices_.size() || choices_[index] == chosen_) return;
        chosen_ = choices_[index];
        report_change();
    }

    std::wstring sample() const override { return widen(join(choices_, "\n") + "\n" + chosen_); }

    Extent fit() override {
        const int line = metrics().extent(font(), {1, 1}).height;
        send(CB_SETITEMHEIGHT, -1, line + scale(2));
        send(CB_SETITEMHEIGHT, 0, line + scale(6));
        // The control settles its own height.
        return {extent_of(sample(), size_).width + scale(choice_indent + arrow_width), client_rect().height};
    }

    void place(Rect bounds) override {
        // The height that it is given is the one with the list open.
        bounds.height += lengths::open_list_rows * static_cast<int>(send(CB_GETITEMHEIGHT));
        Control::place(bounds);
    }

    void paint(Canvas& canvas) override {
        const Rect rect = client_rect();
        const Rgb face = hovered() || dropped() ? tinted(face_, 0.08) : face_;
        canvas.framed(rect, face, focused() ? accent() : tinted(face_, 0.2), surface().hairline(),
                      surface().corner_radius());
        canvas.text(widen(chosen_), rect.inset(metrics().scale(Insets{choice_indent, 0, arrow_width, 0})), font(), ink_,
                    one_line | DT_END_ELLIPSIS);

        const double reach = scale(4);
        const Point tip{rect.right() - scale(arrow_width) / 2.0, (rect.height + reach) / 2};
        for (const double side : {-reach, reach}) {
            canvas.line({tip.x + side, tip.y - reach}, tip, reach / 2.8, ink_);
        }
    }

    void paint_choice(const DRAWITEMSTRUCT& item) {
        if (item.itemState & ODS_COMBOBOXEDIT) return repaint();
        const bool selected = item.itemState & ODS_SELECTED;
        const Rect rect = to_rect(item.rcItem);
        Canvas::paint(item.hDC, rect, selected ? accent() : face_, [&](Canvas& canvas) {
            if (item.itemID >= choices_.size()) return;
            canvas.text(widen(choices_[item.itemID]), rect.inset({scale(choice_indent), 0, 0, 0}), font(),
                        selected ? theme().colors.button_text : ink_, one_line | DT_END_ELLIPSIS);
        });
    }

    const std::vector<std::string> choices_;
    const std::optional<ui::Size> size_;
    const Rgb face_;
    const Rgb ink_;
    /// Kept apart from the control's selection, since it need not be one of the choices.
    std::string chosen_;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Combo& combo) {
    return std::make_unique<DropDown>(site, combo);
}

}  // namespace kestrova::windows
