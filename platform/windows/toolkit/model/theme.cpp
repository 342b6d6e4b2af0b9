/*
 * Lays a set of options over the current theme: what an option gives replaces the setting, and
 * what it leaves out stays as it was.
 */
#include "platform/windows/toolkit/model/theme.h"

namespace kestrova::windows {

void Theme::apply(const ui::Options& options) {
    const auto take = [](auto& setting, const ui::Color& text) {
        // A text that `parse_color` does not know leaves the setting alone and raises no error.
        if (const auto color = parse_color(text)) setting = *color;
    };

    // The reset must precede the colours below, or it would wipe out those given in the same call.
    // Font, padding and margins are not reset.
    if (!options.theme.empty()) colors = {};
    take(colors.background, options.background_color);
    take(colors.element_background, options.element_background_color);
    take(colors.label_background, options.text_element_background_color);
    take(colors.input_background, options.input_elements_background_color);
    take(colors.text, options.text_color);
    if (options.button_color) {
        take(colors.button_text, options.button_color->text);
        take(colors.button, options.button_color->background);
    }
    font = options.font.value_or(font);
    element_padding = options.element_padding.value_or(element_padding);
    margins = options.margins.value_or(margins);
}

}  // namespace kestrova::windows
