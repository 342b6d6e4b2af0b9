/*
 * Translates a pop-up request into an ordinary window definition and a matching theme. The kind of
 * pop-up decides between rows of text and one scrolled field, and which answer buttons follow.
 * `popup_definition` takes only the font from its theme, for the message rows; `popup_theme` works
 * out colours and spacing separately.
 */
#include "platform/windows/toolkit/model/popups.h"

#include <utility>

#include "platform/strings.h"

namespace kestrova::windows {
namespace {

using PopupKind = ui::Popup::Kind;

constexpr ui::Size least_message_size{36, 1};
// Used only where the pop-up names no size of its own.
constexpr ui::Size default_scrolled_size{80, 15};

/// The first of several texts is their heading.
ui::Layout message_rows(const std::vector<std::string>& texts, const ui::Font& font) {
    ui::Layout rows;
    for (const std::string& text : texts) {
        // A lone text is no heading. Of several, the first is set 3 points larger: 13 where the
        // theme has 10.
        const bool heading = rows.empty() && texts.size() > 1;
        rows.push_back({ui::Text{
            .text = text, .size = least_message_size, .font = ui::Font{font.family, font.points + (heading ? 3 : 0)}}});
    }
    return rows;
}

ui::Row answer_row(PopupKind kind) {
    const auto answer = [](std::string_view text, std::optional<ui::ButtonColor> colors = {}) {
        return ui::Button{.text = std::string(text), .size = ui::Size{8, 1}, .button_color = std::move(colors)};
    };
    // Every kind not singled out here gets a plain OK; `auto_close` never gets this far, as its
    // caller adds no answer row.
    if (kind == PopupKind::yes_no) return {ui::Push{}, answer(yes_button), answer("No")};
    if (kind == PopupKind::error) return {ui::Push{}, answer("OK", ui::ButtonColor{"white", "#c42b1c"})};
    return {ui::Push{}, answer("OK")};
}

}  // namespace

ui::WindowDefinition popup_definition(const ui::Popup& popup, const Theme& theme) {
    std::vector<std::string> texts = popup.texts;
    // Filtering comes first, so that a text dropped here can become neither the heading nor the
    // title.
    std::erase(texts, "");

    const bool scrolled = popup.kind == PopupKind::scrolled;
    ui::Layout layout = scrolled ? ui::Layout{{ui::Multiline{.default_text = join(texts, "\n"),
                                                             .size = popup.size.value_or(default_scrolled_size),
                                                             .disabled = true}}}
                                 : message_rows(texts, theme.font);
    if (popup.kind != PopupKind::auto_close) layout.push_back(answer_row(popup.kind));

    // Without a title of its own the pop-up borrows the first line of its first text: "Saved\nto
    // disk" gives "Saved". With no texts either, the title stays empty.
    return {.title = popup.title.empty() && !texts.empty() ? split(texts.front(), "\n").front() : popup.title,
            .layout = std::move(layout),
            .modal = !popup.non_blocking,
            .resizable = scrolled,
            .keep_on_top = popup.keep_on_top};
}

// `theme` is a copy, so the caller's own keeps its colours and spacing.
Theme popup_theme(const ui::Popup& popup, Theme theme) {
    theme.apply({.background_color = popup.background_color,
                 .text_color = popup.text_color,
                 .element_padding = ui::Padding{4, 5},
                 .margins = ui::Padding{14, 10}});
    // A label colour meant for the caller's windows would stand out as patches on the pop-up's own
    // background.
    theme.colors.label_background.reset();
    return theme;
}

}  // namespace kestrova::windows
