#include <windows.h>

#include <commctrl.h>

#include <utility>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/system_dialogs.h"
#include "platform/windows/toolkit/widgets/painted_control.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

/// Below this contrast a caption gets an outline.
constexpr double legible_contrast = 2.5;

Control::Kind push_button_kind(const ui::Button& button) {
    return {.window_class = WC_BUTTONW,
            .style = WS_TABSTOP | BS_PUSHBUTTON,
            .text = without_access_key(button.text),
            .key = button.key,
            .stretch_x = button.expand_x,
            .gap = 2};
}

Extent push_button_extent(const Metrics& metrics, HFONT font, const std::wstring& caption,
                          std::optional<ui::Size> size) {
    return grown(text_extent_at_least(metrics, font, caption, size), metrics.scale(all_round(12, 4)));
}

ui::Button chooser_button(const ui::ColorChooserButton& chooser) {
    return {.text = chooser.text, .button_color = chooser.button_color};
}

class PushButton final : public PaintedControl {
public:
    PushButton(Site site, const ui::Button& button, std::function<void()> on_click)
        : PaintedControl(site, push_button_kind(button)),
          size_(button.size),
          on_click_(std::move(on_click)),
          caption_(widen(button.text)) {
        set_button_color(button.button_color.value_or(ui::ButtonColor{}));
    }

    Role role() const override { return Role::button; }

    Answer notified(const Message& message) override {
        if (message.id != WM_COMMAND || HIWORD(message.wparam) != BN_CLICKED) return PaintedControl::notified(message);
        on_click_();
        return 0;
    }

private:
    void set_value(const ui::Value& value) override {
        const auto& text = std::get<std::string>(value);
        caption_ = widen(text);
        SetWindowTextW(hwnd(), without_access_key(text).c_str());
    }

    void set_button_color(const ui::ButtonColor& colors) override {
        ink_ = parse_color(colors.text).value_or(theme().colors.button_text);
        face_ = parse_color(colors.background).value_or(theme().colors.button);
    }

    std::wstring sample() const override { return caption_; }
    Extent fit() override { return push_button_extent(metrics(), font(), caption_, size_); }

    Rgb current_face() const {
        if (!enabled()) return blend(face_, background(), 0.15);
        if (send(BM_GETSTATE) & BST_PUSHED) return blend(face_, black, 0.22);
        return hovered() ? blend(face_, white, 0.16) : face_;
    }

    void paint(Canvas& canvas) override {
        const Rect rect = client_rect();
        const Rgb face = current_face();
        const int line = surface().hairline(), radius = surface().corner_radius();
        canvas.framed(rect, face, blend(face, ink_on(background()), 0.14), line, radius);

        const bool faint = contrast(ink_, face_) < legible_contrast;
        const Rgb shade = blend(face_, ink_on(ink_), 0.76);
        if (shows_focus()) canvas.framed(rect.inset(scale(2)), face, faint ? shade : ink_, line, radius - scale(2));
        if (faint) paint_outline(canvas, shade);
        canvas.text(caption_, rect, font(), ink_, one_line | DT_CENTER);
    }

    void paint_outline(Canvas& canvas, Rgb color) {
        const Rect rect = client_rect();
        const int reach = scale(1);
        for (int y = -reach; y <= reach; ++y) {
            for (int x = -reach; x <= reach; ++x) {
                if (x * x + y * y > reach * reach + 1) continue;
                canvas.text(caption_, {x, y, rect.width, rect.height}, font(), color, one_line | DT_CENTER);
            }
        }
    }

    const std::optional<ui::Size> size_;
    const std::function<void()> on_click_;
    std::wstring caption_;
    Rgb ink_;
    Rgb face_;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Button& button) {
    const std::string event = button.key.empty() ? button.text : button.key;
    return std::make_unique<PushButton>(site, button, [site, event] { site.surface.events.clicked(event); });
}

std::unique_ptr<Widget> make_widget(Site site, const ui::ColorChooserButton& chooser) {
    const auto choose = [site, target = chooser.target] {
        const auto color = choose_color(GetAncestor(site.surface.panel, GA_ROOT), site.background);
        if (color) site.surface.type_into(target, hex_text(*color));
    };
    return std::make_unique<PushButton>(site, chooser_button(chooser), choose);
}

Box unmade_box(Site site, const ui::Button& button) {
    const std::wstring caption = widen(button.text);
    return Control::unmade_box(site, push_button_kind(button), caption, [&](const Metrics& metrics, HFONT font) {
        return push_button_extent(metrics, font, caption, button.size);
    });
}

Box unmade_box(Site site, const ui::ColorChooserButton& chooser) {
    return unmade_box(site, chooser_button(chooser));
}

}  // namespace kestrova::windows
