/*
 * Checks how colours, themes and pop-up definitions are worked out, without opening a window. The
 * small tests pin single rules; the last one writes everything out as text and compares it with a
 * fixture. For that, popup_text asks for a pop-up's theme and definition and hands each element to
 * element_text, which resolves its colours against that theme. The helpers above them turn single
 * values into words, and the theme's text is carried from one pop-up to the next.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/strings.h"
#include "platform/windows/toolkit/model/event_queue.h"
#include "platform/windows/toolkit/model/lengths.h"
#include "platform/windows/toolkit/model/popups.h"
#include "tests/support/fixture_files.h"

namespace kestrova::windows {
namespace {

TEST(Colors, AreNamesOrSixHexadecimalDigits) {
    EXPECT_EQ(parse_color("#01143B"), (Rgb{0x01, 0x14, 0x3B}));
    EXPECT_EQ(parse_color("White"), white);
    EXPECT_EQ(hex_text({0x01, 0xA4, 0x3B}), "#01a43b");
    // The sign and the blank stand in strings of the right length, so counting characters does not
    // refuse them, and a lenient number parser would take both. "#0114zz" likewise begins with
    // good digits.
    for (const char* text : {"", "01143B", "#01143", "#01143BB", "#0114zz", "#-1143B", "# 1143B", "plaid"}) {
        EXPECT_EQ(parse_color(text), std::nullopt) << text;
    }
}

TEST(Theme, OptionsAddUpUntilAThemePutsTheColoursBack) {
    Theme theme;
    theme.apply({.background_color = "#01143B", .font = ui::Font{"Arial", 11}});
    // Sets the text alone; the background of the call before has to stay.
    theme.apply({.text_color = "yellow"});
    EXPECT_EQ(theme.colors.background, parse_color("#01143B"));
    // A text colour that was given holds on whatever face it is asked for.
    EXPECT_EQ(theme.text_on(black), parse_color("yellow"));

    // Within one call the theme goes first and the single options after it, else the red would be
    // lost.
    theme.apply({.theme = "SystemDefault", .input_elements_background_color = "red"});
    EXPECT_EQ(theme.colors.background, Theme{}.colors.background);
    // The yellow is gone, so the text colour follows from the face again: black on white.
    EXPECT_EQ(theme.text_on(white), black);
    EXPECT_EQ(theme.input_on(white), parse_color("red"));
    // A theme resets colours only, not the font.
    EXPECT_EQ(theme.font.family, "Arial");
}

// The pop-up's text is light, so a light input face would leave it hardly readable. The face that
// input_on picks must differ from the text by a contrast above 7.
TEST(Theme, AnInputWithoutAColourOfItsOwnSuitsThePopupsText) {
    const Theme theme = popup_theme({.background_color = "#01143B", .text_color = "#e5e7eb"}, {});
    const Rgb face = theme.input_on(theme.colors.background);
    EXPECT_GT(contrast(theme.text_on(face), face), 7);
}

TEST(Popups, TakeTheirTitleFromTheFirstLineThatThereIs) {
    const auto title = [](const ui::Popup& popup) { return popup_definition(popup, {}).title; };
    EXPECT_EQ(title({.texts = {"Text"}, .title = "Title"}), "Title");
    // Blank texts are passed over, and the first one left is cut at its line break.
    EXPECT_EQ(title({.texts = {"", "One\nTwo"}}), "One");
    EXPECT_EQ(title({.texts = {""}}), "");
}

// What the toolkit paints is compared whole with fixtures/look.txt: each kind of pop-up as it builds it, the colours
// that it knows by name, and its own lengths. Elements and themes are taken apart field by field, so that a field
// added to one stops the build here until it is shown.

/// On one line: a line break shows as "|".
std::string quoted(const std::string& text) {
    // The quotation marks keep a blank text visible in the fixture.
    return "\"" + join(split(text, "\n"), "|") + "\"";
}

// An unset colour is told in words, so that the fixture separates "not set" from a colour that
// happens to be equal.
std::string hex_or(const std::optional<Rgb>& color, std::string_view otherwise) {
    return color ? hex_text(*color) : std::string(otherwise);
}

std::string size_text(const std::optional<ui::Size>& size) {
    return size ? fmt::format("{}x{}", size->columns, size->rows) : "none";
}

std::string font_text(const ui::Font& font) {
    return fmt::format("{} {}", quoted(font.family), font.points);
}

std::string theme_text(const Theme& theme) {
    // Bindings go by position and not by name: two fields of one type that trade places in their
    // struct would still compile, and each would be shown under the other's label.
    const auto& [colors, font, element_padding, margins] = theme;
    const auto& [background, element_background, label_background, input_background, text, button_text, button] =
        colors;
    const std::string_view same = "as the background";
    return fmt::format(
        "background {}, elements {}, labels {}, inputs {}, text {}, buttons {} on {}, font {}, element padding {}x{}, "
        "margins {}x{}",
        hex_text(background), hex_or(element_background, same), hex_or(label_background, same),
        hex_or(input_background, "from the background"), hex_or(text, "from the background"), hex_text(button_text),
        hex_text(button), font_text(font), element_padding.x, element_padding.y, margins.x, margins.y);
}

/// A colour as it is given, and as it is painted: `otherwise` where it names none.
std::string painted(const ui::Color& given, Rgb otherwise) {
    // Shows "#01143B" as "#01143B" = #01143b, since hex_text writes small letters.
    return fmt::format("{} = {}", quoted(given), hex_text(parse_color(given).value_or(otherwise)));
}

/// Of an element that lies in the window itself, in no frame or tab.
std::string element_text(const ui::Element& element, const Theme& theme) {
    const Rgb window = theme.colors.background;
    if (const auto* label = std::get_if<ui::Text>(&element)) {
        const auto& [text, key, size, font, text_color, background_color, justification, expand_x] = *label;
        // The label's own colour comes first, then the theme's colour for labels, then the
        // window's. The text colour below is worked out on this face, so the order matters for
        // both.
        const Rgb face = parse_color(background_color).value_or(theme.colors.label_background.value_or(window));
        return fmt::format("Text {}, key {}, size {}, font {}, text {} on {}, {}{}", quoted(text), quoted(key),
                           size_text(size), font_text(font.value_or(theme.font)),
                           painted(text_color, theme.text_on(face)), painted(background_color, face),
                           justification == ui::Justification::left ? "left" : "centred",
                           expand_x ? ", expanding" : "");
    }
    if (const auto* button = std::get_if<ui::Button>(&element)) {
        const auto& [text, key, size, button_color, expand_x] = *button;
        // A button without colours goes through the same path as one whose colours name nothing:
        // painted then falls back to the theme's button colours.
        const ui::ButtonColor colors = button_color.value_or(ui::ButtonColor{});
        return fmt::format("Button {}, key {}, size {}, font {}, text {} on {}{}", quoted(text), quoted(key),
                           size_text(size), font_text(theme.font), painted(colors.text, theme.colors.button_text),
                           painted(colors.background, theme.colors.button), expand_x ? ", expanding" : "");
    }
    if (const auto* box = std::get_if<ui::Multiline>(&element)) {
        const auto& [key, text, size, font, text_color, background_color, disabled, autoscroll, enable_events] = *box;
        // Unlike a label, an input takes its fallback from input_on, which may derive a face from
        // the window's colour instead of using that colour itself.
        const Rgb face = parse_color(background_color).value_or(theme.input_on(window));
        return fmt::format("Multiline {}, key {}, size {}, font {}, text {} on {}{}{}{}", quoted(text), quoted(key),
                           size_text(size), font_text(font.value_or(theme.font)),
                           painted(text_color, theme.text_on(face)), painted(background_color, face),
                           disabled ? ", disabled" : "", autoscroll ? ", scrolling along" : "",
                           enable_events ? ", with events" : "");
    }
    if (const auto* push = std::get_if<ui::Push>(&element)) {
        const auto& [background_color] = *push;
        // Shown only as given, without a painted colour beside it.
        return fmt::format("Push, background {}", quoted(background_color));
    }
    // This failure does not end the test, so the rest of the text is still built and compared,
    // with "?" in the element's place.
    ADD_FAILURE() << "A pop-up holds an element of the kind numbered " << element.index()
                  << ", which is not shown here.";
    return "?";
}

/// `theme` is the theme of the pop-up before; the text says only where it differs.
std::string popup_text(std::string_view about, const ui::Popup& popup, std::string& theme) {
    // The same theme shapes the definition and resolves the elements' colours below; two different
    // ones would show colours that do not belong together.
    const Theme own = popup_theme(popup, {});
    const auto& [title, layout, background_color, icon, modal, resizable, keep_on_top, values_on_close] =
        popup_definition(popup, own);
    std::string text =
        fmt::format("\n{}\n  window: title {}, background {}, icon {}{}{}{}{}\n", about, quoted(title),
                    quoted(background_color), quoted(icon), modal ? ", modal" : "", resizable ? ", resizable" : "",
                    keep_on_top ? ", kept on top" : "", values_on_close ? ", with values on closing" : "");
    // Stores this pop-up's theme for the next call and takes out the previous one in a single
    // step.
    const std::string before = std::exchange(theme, theme_text(own));
    text += "  theme: " + (theme == before ? "as above" : theme) + "\n";
    for (std::size_t row = 0; row < layout.size(); ++row) {
        for (const ui::Element& element : layout[row]) {
            // Rows count from 1, and elements side by side repeat the number of their row.
            text += fmt::format("  {}  {}\n", row + 1, element_text(element, own));
        }
    }
    return text;
}

// Builds one string from top to bottom, so the order of the calls is part of the fixture: moving a
// pop-up can turn an "as above" into a full theme or the reverse.
TEST(Look, IsAsItsFixtureHolds) {
    using Kind = ui::Popup::Kind;
    // Holds a blank text and a line break on purpose, so that each kind shows what it makes of
    // them.
    const std::vector<std::string> texts{"Heading", "", "Body\nof two lines"};
    std::string text =
        "What the toolkit paints of its own: each kind of pop-up as it builds it, the colours that it knows by name, "
        "and its measures. A colour is shown as it is given, and after \"=\" as it is painted. Sizes of elements are in "
        "characters, fonts in points, and lengths in pixels at 96 dots per inch; a line break shows as \"|\".\n\nPop-ups, of the texts \"Heading\", "
        "\"\" and \"Body|of two lines\" unless said otherwise, on the theme that the toolkit starts with\n";
    // Empty before the first pop-up, which therefore writes its theme in full.
    std::string theme;
    text += popup_text("message", {.kind = Kind::message, .texts = texts}, theme);
    text += popup_text("message of one text", {.kind = Kind::message, .texts = {"Only"}, .title = "Title"}, theme);
    text += popup_text("error", {.kind = Kind::error, .texts = texts}, theme);
    text += popup_text("yes or no", {.kind = Kind::yes_no, .texts = texts}, theme);
    text += popup_text("scrolled", {.kind = Kind::scrolled, .texts = texts}, theme);
    text += popup_text("scrolled, of its own size", {.kind = Kind::scrolled, .texts = texts, .size = ui::Size{40, 5}},
                       theme);
    // Comes last because its own colours change the theme; a pop-up after it would have to write
    // the starting theme out again.
    text += popup_text("closing by itself, without waiting, kept on top, in colours of its own",
                       {.kind = Kind::auto_close,
                        .texts = texts,
                        .non_blocking = true,
                        .keep_on_top = true,
                        .background_color = "#01143B",
                        .text_color = "yellow"},
                       theme);

    text += "\nThe theme that the toolkit starts with\n  " + theme_text({}) + "\n";

    text += "\nColours by name, and the text that the toolkit writes on each\n";
    for (const auto& [name, color] : named_colors()) {
        // Names are padded to eight characters to keep the columns straight; a longer one is not
        // cut but shifts its line.
        text += fmt::format("  {:<8}  {}  {}\n", name, hex_text(color), hex_text(ink_on(color)));
    }

    // The values are read from the constants themselves, so a change to one fails the test until
    // the fixture follows. The "ms" is plain text beside a bare count and holds only while
    // patience is counted in milliseconds.
    text += fmt::format(
        "\nMeasures\n"
        "  the widest text, past which it wraps: {}\n"
        "  the least height of a window's view, unless what it shows is less: {}\n"
        "  a line of scrolling: {}\n"
        "  the choices that an open drop-down list shows at most, in rows: {}\n"
        "  how long a reader of events may be away before a click that waits for it is dropped: {} ms\n",
        lengths::widest_text, lengths::least_view_height, lengths::scroll_line, lengths::open_list_rows,
        EventQueue::patience.count());
    expect_fixture("tests/platform/windows/toolkit/fixtures/look.txt", text);
}

}  // namespace
}  // namespace kestrova::windows
