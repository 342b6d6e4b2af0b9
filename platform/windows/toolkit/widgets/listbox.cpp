#include <windows.h>

#include <commctrl.h>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/widgets/field.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

class LineList final : public Field {
public:
    LineList(Site site, const ui::Listbox& listbox)
        : Field(site,
                {.window_class = WC_LISTBOXW,
                 .style = WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                 .key = listbox.key,
                 .stretch_x = true,
                 .gap = 2},
                {.size = listbox.size.value_or(ui::Size{20, 5})}) {
        set_value(listbox.items);
    }

    std::optional<ui::Value> value() const override {
        const auto index = static_cast<std::size_t>(send(LB_GETCURSEL));
        return index < lines_.size() ? std::vector{lines_[index]} : std::vector<std::string>{};
    }

private:
    void set_value(const ui::Value& value) override {
        lines_ = std::get<std::vector<std::string>>(value);
        send(LB_RESETCONTENT);
        for (const std::string& line : lines_) {
            send(LB_ADDSTRING, 0, widen(line).c_str());
        }
    }

    std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Listbox& listbox) {
    return std::make_unique<LineList>(site, listbox);
}

}  // namespace kestrova::windows
