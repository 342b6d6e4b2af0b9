#include <windows.h>

#include <commctrl.h>

#include <utility>

#include "platform/strings.h"
#include "platform/windows/text.h"
#include "platform/windows/toolkit/widgets/field.h"
#include "platform/windows/toolkit/widgets/widgets.h"

namespace kestrova::windows {
namespace {

/// The control breaks lines with CR LF; values do with LF.
class Edit : public Field {
public:
    using Field::Field;

    std::optional<ui::Value> value() const override { return replace_all(narrow(text()), "\r\n", "\n"); }

    Answer notified(const Message& message) override {
        if (message.id == WM_COMMAND && HIWORD(message.wparam) == EN_CHANGE && !setting_) report_change();
        return Field::notified(message);
    }

protected:
    void set_value(const ui::Value& value) override {
        const std::string lines = replace_all(std::get<std::string>(value), "\r\n", "\n");
        const std::wstring text = widen(replace_all(lines, "\n", "\r\n"));
        setting_ = true;
        SetWindowTextW(hwnd(), text.c_str());
        setting_ = false;
    }

    std::wstring text() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd())) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd(), text.data(), checked_size<int>(text.size()))));
        return text;
    }

private:
    bool setting_ = false;
};

Control::Kind line_edit_kind(const ui::Input& input) {
    return {.window_class = WC_EDITW,
            .style = WS_TABSTOP | ES_AUTOHSCROLL,
            .key = input.key,
            .enable_events = input.enable_events,
            .stretch_x = input.expand_x};
}

ui::Size line_edit_size(const ui::Input& input) {
    return input.size.value_or(ui::Size{45, 1});
}

class LineEdit final : public Edit {
public:
    LineEdit(Site site, const ui::Input& input)
        : Edit(site, line_edit_kind(input), {line_edit_size(input), input.text_color, input.background_color}),
          visible_(input.visible) {
        set_value(input.default_text);
        EnableWindow(hwnd(), !input.disabled);
    }

    Box box() override { return visible_ ? Edit::box() : Box{}; }
    void show(bool shown) override { Edit::show(shown && visible_); }

private:
    Answer handle(const Message& message) override {
        if (message.id != WM_PAINT || enabled()) return Edit::handle(message);
        // Disabled, it would draw in the system's grey, which is lost on a dark face.
        RECT place{};
        send(EM_GETRECT, 0, &place);
        Canvas::paint(hwnd(), face(),
                      [&](Canvas& canvas) { canvas.text(text(), to_rect(place), font(), ink(), DT_SINGLELINE); });
        return 0;
    }

    const bool visible_;
};

Control::Kind text_area_kind(const ui::Multiline& multiline) {
    return {.window_class = WC_EDITW,
            .style = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
            .key = multiline.key,
            .enable_events = multiline.enable_events,
            .font = multiline.font,
            .stretch_x = true,
            .stretch_y = true,
            .gap = 2};
}

ui::Size text_area_size(const ui::Multiline& multiline) {
    return multiline.size.value_or(ui::Size{45, 5});
}

class TextArea final : public Edit {
public:
    TextArea(Site site, const ui::Multiline& multiline)
        : Edit(site, text_area_kind(multiline),
               {text_area_size(multiline), multiline.text_color, multiline.background_color}),
          read_only_(multiline.disabled),
          autoscroll_(multiline.autoscroll) {
        send(EM_SETLIMITTEXT);
        send(EM_SETREADONLY, read_only_);
        set_value(multiline.default_text);
    }

    Role role() const override { return read_only_ ? Role::viewer : Role::editor; }

private:
    void set_value(const ui::Value& value) override {
        Edit::set_value(value);
        follow_text();
    }

    void place(Rect bounds) override {
        Edit::place(bounds);
        if (!std::exchange(placed_, true)) follow_text();
    }

    void follow_text() {
        if (!autoscroll_) return;
        const int end = GetWindowTextLengthW(hwnd());
        send(EM_SETSEL, end, end);
        send(WM_VSCROLL, SB_BOTTOM);
    }

    Answer handle(const Message& message) override {
        if (message.id != WM_GETDLGCODE) return Edit::handle(message);
        // Tab and Escape stay the window's, and arriving here selects nothing.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (message.wparam == VK_RETURN ? DLGC_WANTMESSAGE : 0);
    }

    const bool read_only_;
    const bool autoscroll_;
    bool placed_ = false;
};

}  // namespace

std::unique_ptr<Widget> make_widget(Site site, const ui::Input& input) {
    return std::make_unique<LineEdit>(site, input);
}

Box unmade_box(Site site, const ui::Input& input) {
    if (!input.visible) return {};
    return Control::unmade_box(site, line_edit_kind(input), {}, [&](const Metrics& metrics, HFONT font) {
        return Field::least_extent(metrics, font, line_edit_size(input));
    });
}

std::unique_ptr<Widget> make_widget(Site site, const ui::Multiline& multiline) {
    return std::make_unique<TextArea>(site, multiline);
}

Box unmade_box(Site site, const ui::Multiline& multiline) {
    return Control::unmade_box(site, text_area_kind(multiline), {}, [&](const Metrics& metrics, HFONT font) {
        return Field::least_extent(metrics, font, text_area_size(multiline));
    });
}

}  // namespace kestrova::windows
