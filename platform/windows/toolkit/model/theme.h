#pragma once

#include <optional>

#include "platform/toolkit.h"
#include "platform/windows/toolkit/model/colors.h"

namespace kestrova::windows {

/// What elements look like where they do not say so themselves.
struct Theme {
    struct Colors {
        Rgb background{240, 240, 240};
        // Those that are not set follow from the background that an element stands on.
        std::optional<Rgb> element_background;
        std::optional<Rgb> label_background;
        std::optional<Rgb> input_background;
        std::optional<Rgb> text;
        Rgb button_text = white;
        Rgb button{37, 99, 235};
    };

    Colors colors;
    ui::Font font{"Segoe UI", 10};
    ui::Padding element_padding{4, 2};
    ui::Padding margins{16, 12};

    /// There is one theme, which every name stands for.
    void apply(const ui::Options& options);

    Rgb text_on(Rgb background) const { return colors.text.value_or(ink_on(background)); }
    Rgb input_on(Rgb background) const { return colors.input_background.value_or(blend(background, white, 0.14)); }
};

}  // namespace kestrova::windows
