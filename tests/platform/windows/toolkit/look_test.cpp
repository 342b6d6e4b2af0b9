#include <gtest/gtest.h>

#include "platform/windows/toolkit/model/popups.h"

namespace kestrova::windows {
namespace {

TEST(Colors, AreNamesOrSixHexadecimalDigits) {
    EXPECT_EQ(parse_color("#01143B"), (Rgb{0x01, 0x14, 0x3B}));
    EXPECT_EQ(parse_color("White"), white);
    EXPECT_EQ(hex_text({0x01, 0xA4, 0x3B}), "#01a43b");
    for (const char* text : {"", "01143B", "#01143", "#01143BB", "#0114zz", "#-1143B", "# 1143B", "plaid"}) {
        EXPECT_EQ(parse_color(text), std::nullopt) << text;
    }
}

TEST(Theme, OptionsAddUpUntilAThemePutsTheColoursBack) {
    Theme theme;
    theme.apply({.background_color = "#01143B", .font = ui::Font{"Arial", 11}});
    theme.apply({.text_color = "yellow"});
    EXPECT_EQ(theme.colors.background, parse_color("#01143B"));
    EXPECT_EQ(theme.text_on(black), parse_color("yellow"));

    theme.apply({.theme = "SystemDefault", .input_elements_background_color = "red"});
    EXPECT_EQ(theme.colors.background, Theme{}.colors.background);
    EXPECT_EQ(theme.text_on(white), black);
    EXPECT_EQ(theme.input_on(white), parse_color("red"));
    EXPECT_EQ(theme.font.family, "Arial");
}

TEST(Theme, AnInputWithoutAColourOfItsOwnSuitsThePopupsText) {
    const Theme theme = popup_theme({.background_color = "#01143B", .text_color = "#e5e7eb"}, {});
    const Rgb face = theme.input_on(theme.colors.background);
    EXPECT_GT(contrast(theme.text_on(face), face), 7);
}

TEST(Popups, TakeTheirTitleFromTheFirstLineThatThereIs) {
    const auto title = [](const ui::Popup& popup) { return popup_definition(popup, {}).title; };
    EXPECT_EQ(title({.texts = {"Text"}, .title = "Title"}), "Title");
    EXPECT_EQ(title({.texts = {"", "One\nTwo"}}), "One");
    EXPECT_EQ(title({.texts = {""}}), "");
}

}  // namespace
}  // namespace kestrova::windows
