#include "tests/platform/windows/toolkit/fixture.h"

#include <commctrl.h>

#include <cmath>

namespace kestrova::windows {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

ui::Layout one_of_each() {
    return {{ui::Checkbox{.text = "Box", .key = "box", .checked = true, .tooltip = "Tip", .enable_events = true}},
            {ui::Input{.key = "input", .default_text = "路徑", .enable_events = true}},
            {ui::Multiline{.key = "output", .default_text = "a\nb", .enable_events = true}},
            {ui::Combo{.key = "combo", .choices = {"one", "two"}, .default_value = "gone", .enable_events = true}},
            {ui::Listbox{.key = "list", .items = {"x", "y"}}},
            {ui::Slider{.key = "slider", .default_value = 37.6, .enable_events = true}},
            {ui::Text{.text = "Label", .key = "label"}, ui::Button{.text = "Go", .key = "go"}}};
}

/// What `one_of_each` gives before any update: the slider's knob on a whole step, the combo's value not one of its
/// choices.
ui::Values one_of_each_values() {
    return {{"box", true},      {"input", "路徑"s}, {"output", "a\nb"s},
            {"combo", "gone"s}, {"list", Lines{}},  {"slider", 37.0}};
}

TEST_F(ToolkitTest, ElementsHoldWhatTheyAreGivenAndUpdatesRaiseNoEvent) {
    open(one_of_each());
    EXPECT_EQ(quiet_values(), one_of_each_values());

    const ui::Values changed{{"box", false},    {"input", "new"s}, {"output", "c\n\n行"s},
                             {"combo", "two"s}, {"list", Lines{}}, {"slider", 100.0}};
    for (const auto& [key, value] : changed) {
        window->update(key, {.value = value});
    }
    EXPECT_EQ(quiet_values(), changed);
    EXPECT_THROW(window->update("nothing", {.disabled = true}), std::invalid_argument);
}

TEST_F(ToolkitTest, TheUsersChangesRaiseEventsWithTheNewValue) {
    open(one_of_each());
    const auto expect_event = [&](const std::string& key, const ui::Value& value) {
        const ui::Event event = read_within(*window, "the change of " + key);
        EXPECT_EQ(event.key, key);
        EXPECT_EQ(event.values.at(key), value) << key;
    };
    click(control(WC_BUTTONW, L"Box"));
    expect_event("box", false);
    SendMessageW(control(WC_EDITW), WM_CHAR, L'!', 1);
    expect_event("input", "!路徑"s);
    press(control(WC_COMBOBOXW), VK_DOWN);
    expect_event("combo", "one"s);
    press(control(TRACKBAR_CLASSW), VK_RIGHT);
    expect_event("slider", 38.0);

    SendMessageW(control(WC_LISTBOXW), LB_SETCURSEL, 1, 0);
    EXPECT_EQ(quiet_values().at("list"), ui::Value(Lines{"y"}));
}

TEST_F(ToolkitTest, AButtonWithoutAKeyRaisesItsText) {
    open({{ui::Button{.text = "Save & close"}}});
    click(control(WC_BUTTONW, L"Save && close"));
    EXPECT_EQ(read_within(*window, "the click of the button").key, "Save & close");
}

TEST_F(ToolkitTest, ALabelGrowsPastItsSizeAndTheWindowWithIt) {
    open({{ui::Text{.text = "1", .key = "label", .size = ui::Size{2, 1}}}});
    window->update("label", {.value = std::string(30, 'W')});
    const RECT label = rect_of(control(WC_STATICW));
    EXPECT_GT(label.right - label.left, 250);
    EXPECT_LT(label.right, rect_of(frame).right);
}

TEST_F(ToolkitTest, TabVisitsWhatCanBeUsedAndEnterPressesTheDialogsButton) {
    open({{ui::Input{.key = "first"}, ui::Button{.text = "Browse"}},
          {ui::Input{.key = "off", .disabled = true}, ui::Input{.key = "hidden", .visible = false}},
          {ui::TabGroup{
              {{"One", {{ui::Checkbox{.text = "Front"}}}}, {"Two", {{ui::Checkbox{.text = "Back", .key = "back"}}}}}}},
          {ui::Multiline{}},
          {ui::Button{.text = "Install"}, ui::Button{.text = "Cancel"}}},
         {.modal = true});
    const HWND first = control(WC_EDITW), tabs = control(WC_TABCONTROLW);
    const HWND text_area = GetWindow(control(WC_BUTTONW, L"Install"), GW_HWNDPREV);
    ASSERT_TRUE(focus_reaches(first));
    for (const HWND next : {control(WC_BUTTONW, L"Browse"), tabs, control(WC_BUTTONW, L"Front"), text_area,
                            control(WC_BUTTONW, L"Install"), control(WC_BUTTONW, L"Cancel"), first}) {
        press(focus(), VK_TAB);
        ASSERT_TRUE(focus_reaches(next));
    }

    press(first, VK_RETURN);
    const ui::Event event = read_within(*window, "the press of Enter");
    EXPECT_EQ(event.key, "Install");
    EXPECT_TRUE(event.values.contains("back"));

    SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_TRUE(IsWindowVisible(control(WC_BUTTONW, L"Back")));
    EXPECT_FALSE(IsWindowVisible(control(WC_BUTTONW, L"Front")));
}

TEST_F(ToolkitTest, APageIsMadeWhenFirstShownWithTheValuesAndUpdatesItHadAndTakesItsPlaceInTheTabOrder) {
    open({{ui::TabGroup{
              {{"One", {{ui::Checkbox{.text = "Front"}}}},
               {"Two",
                {{ui::Checkbox{.text = "Back", .key = "back"}},
                 {ui::Text{.text = "Note", .key = "note"}, ui::Input{.key = "field", .default_text = "5"}}}}}}},
          {ui::Button{.text = "After"}}},
         {.modal = true});
    const HWND tabs = control(WC_TABCONTROLW);
    ASSERT_TRUE(focus_reaches(tabs));
    EXPECT_EQ(FindWindowExW(GetWindow(frame, GW_CHILD), nullptr, WC_BUTTONW, L"Back"), nullptr);
    EXPECT_EQ(quiet_values(), (ui::Values{{"back", false}, {"field", "5"s}}));

    window->update("back", {.value = true});
    window->update("note", {.value = "Text"s});
    window->update("field", {.value = "7"s, .disabled = true});
    window->update("field", {.disabled = false});
    EXPECT_THROW(window->update("back", {.value = "yes"s}), std::bad_variant_access);
    EXPECT_THROW(window->update("gone", {.disabled = true}), std::invalid_argument);
    const ui::Values updated{{"back", true}, {"field", "7"s}};
    EXPECT_EQ(quiet_values(), updated);

    const RECT before = rect_of(frame);
    SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 1);
    const HWND back = control(WC_BUTTONW, L"Back"), field = control(WC_EDITW);
    EXPECT_TRUE(IsWindowVisible(back));
    EXPECT_EQ(SendMessageW(back, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_NE(control(WC_STATICW, L"Text"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(field));
    const RECT after = rect_of(frame);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(quiet_values(), updated);
    // Laid out again, a made control keeps the place that it had as a stand-in.
    const RECT placed = rect_of(back);
    window->update("note", {.value = "A longer note"s});
    const RECT laid_out_again = rect_of(back);
    EXPECT_TRUE(EqualRect(&placed, &laid_out_again));

    ASSERT_TRUE(focus_reaches(tabs));
    for (const HWND next : {back, field, control(WC_BUTTONW, L"After"), tabs}) {
        press(focus(), VK_TAB);
        ASSERT_TRUE(focus_reaches(next));
    }
}

TEST_F(ToolkitTest, ElementsOfEachKindOnAPageNotShownYetGiveWhatTheirControlsGiveAndKeepTheWindowsSize) {
    const std::vector<std::pair<std::string, ui::Update>> updates{
        {"output", {.value = "c\r\nd\n"s}},
        {"slider", {.value = std::nan("")}},
        {"slider", {.value = 250.7}},
        {"go", {.value = "Gone much further"s, .disabled = true, .button_color = ui::ButtonColor{"white", "red"}}},
        {"label", {.value = "A label that has grown"s}},
        {"box", {.value = false}}};
    const auto apply_updates = [&] {
        for (const auto& [key, update] : updates) {
            window->update(key, update);
        }
    };
    open(one_of_each());
    apply_updates();
    const ui::Values shown = quiet_values();
    window.reset();

    open({{ui::TabGroup{{{"One", {{ui::Text{.text = "First"}}}}, {"Two", one_of_each()}}}}});
    EXPECT_EQ(FindWindowExW(GetWindow(frame, GW_CHILD), nullptr, TRACKBAR_CLASSW, nullptr), nullptr);
    EXPECT_EQ(quiet_values(), one_of_each_values());
    apply_updates();
    EXPECT_EQ(quiet_values(), shown);

    const RECT before = rect_of(frame);
    SendMessageW(control(WC_TABCONTROLW), WM_KEYDOWN, VK_RIGHT, 1);
    const HWND button = control(WC_BUTTONW, L"Gone much further");
    EXPECT_TRUE(IsWindowVisible(button));
    EXPECT_FALSE(IsWindowEnabled(button));
    EXPECT_EQ(SendMessageW(control(TRACKBAR_CLASSW), TBM_GETPOS, 0, 0), 100);
    const RECT after = rect_of(frame);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(quiet_values(), shown);
}

TEST_F(ToolkitTest, ABoxKeepsItsLookAndItsEventsUnderTheSubclassOfItsTooltip) {
    open(
        {{ui::Checkbox{.text = "Box", .key = "box", .text_color = "#FFD700", .tooltip = "Tip", .enable_events = true}}},
        {.background_color = "#01143B"});
    const HWND box = control(WC_BUTTONW, L"Box");
    const LONG_PTR ours = GetWindowLongPtrW(box, GWLP_WNDPROC);
    // The pointer's coming makes the tooltip, which subclasses the box after us.
    SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ASSERT_NE(GetWindowLongPtrW(box, GWLP_WNDPROC), ours);

    // Disabled and enabled again, it is painted by us only while our procedure is still in the chain.
    const COLORREF ink = RGB(0xFF, 0xD7, 0x00);
    window->update("box", {.disabled = true});
    EXPECT_TRUE(eventually([&] { return !colors_on_screen(box).contains(ink); }));
    window->update("box", {.disabled = false});
    EXPECT_TRUE(shows_color(box, ink));

    click(box);
    const ui::Event event = read_within(*window, "the click of the box");
    EXPECT_EQ(event.key, "box");
    EXPECT_EQ(event.values.at("box"), ui::Value(true));
}

TEST_F(ToolkitTest, AButtonThatIsDisabledForAWhileGetsTheFocusBack) {
    open({{ui::Button{.text = "Capture", .key = "capture"}, ui::Button{.text = "Save"}}}, {.modal = true});
    const HWND capture = control(WC_BUTTONW, L"Capture");
    ASSERT_TRUE(focus_reaches(capture));
    window->update("capture", {.disabled = true});
    EXPECT_FALSE(IsWindowEnabled(capture));

    press(focus(), VK_RETURN);
    window->update("capture", {.disabled = false});
    EXPECT_TRUE(focus_reaches(capture));
    quiet_values();
}

TEST_F(ToolkitTest, ATextABoxAndAFieldArePaintedInTheirOwnTextColour) {
    open({{ui::Text{.text = "Painted in its own colour", .text_color = "#3CB043"}},
          {ui::Checkbox{.text = "Painted in its own colour", .text_color = "#FFD700"}},
          {ui::Input{.default_text = "Painted in its own colour", .text_color = "#FF00FF"}}},
         {.background_color = "#01143B"});
    EXPECT_TRUE(shows_color(control(WC_STATICW, L"Painted in its own colour"), RGB(0x3C, 0xB0, 0x43)));
    EXPECT_TRUE(shows_color(control(WC_BUTTONW, L"Painted in its own colour"), RGB(0xFF, 0xD7, 0x00)));
    EXPECT_TRUE(shows_color(control(WC_EDITW), RGB(0xFF, 0x00, 0xFF)));
}

TEST_F(ToolkitTest, TheColourDialogTypesIntoItsTarget) {
    open({{ui::ColorChooserButton{.text = "Colour", .target = "hex"},
           ui::Input{.key = "hex", .visible = false, .enable_events = true}}},
         {.background_color = "#01143B"});
    EXPECT_EQ(FindWindowExW(GetWindow(frame, GW_CHILD), nullptr, WC_EDITW, nullptr), nullptr)
        << "an input that is never shown has a window";
    PostMessageW(control(WC_BUTTONW), BM_CLICK, 0, 0);
    PostMessageW(shown_window(L"Color"), WM_COMMAND, IDOK, 0);
    const ui::Event event = read_within(*window, "the colour typed into the input");
    EXPECT_EQ(event.key, "hex");
    EXPECT_EQ(event.values.at("hex"), ui::Value("#01143b"s));
}

}  // namespace
}  // namespace kestrova::windows
