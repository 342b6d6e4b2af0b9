/*
 * Opens real windows, pop-ups and dialogs through the toolkit, works them with window messages and
 * checks what the program reads back. Calls that block until an answer run in std::async, while
 * the test finds the window by its title and answers it. Each such wait goes through within with a
 * way to end it, since the future's destructor would otherwise wait for a dialog that nobody
 * closes.
 */
#include "tests/platform/windows/toolkit/fixture.h"

#include <commctrl.h>

#include <future>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "tests/support/fixtures.h"

namespace kestrova::windows {
namespace {

using namespace std::chrono_literals;
using PopupKind = ui::Popup::Kind;

TEST_F(ToolkitTest, TheClosedEventCarriesTheFinalValuesAndLaterPostsAreDropped) {
    open({{ui::Checkbox{.text = "Box", .key = "box"}}});
    // Taken while the window lives and used again after its destruction at the end, where a post
    // must do no harm.
    const ui::EventPoster post = window->poster();
    click(control(WC_BUTTONW));
    // SendMessageW returns only when the message is handled, so the post below surely comes after
    // the close.
    SendMessageW(frame, WM_CLOSE, 0, 0);
    post("late", "");
    const ui::Event event = read_within(*window, "the closed event");
    EXPECT_TRUE(event.closed());
    // Compared whole, so a value left by the late post would show.
    EXPECT_EQ(event.values, (ui::Values{{"box", true}}));

    window->close();
    window->close();
    EXPECT_FALSE(IsWindow(frame));
    // A closed window goes on answering reads with the closed event instead of blocking.
    EXPECT_TRUE(read_within(*window, "the closed event again").closed());
    window.reset();
    post("later", "");
}

TEST_F(ToolkitTest, AModalWindowHoldsItsOwnerWhoseEventsWait) {
    open({{ui::Input{.key = "input"}}});
    ASSERT_TRUE(focus_reaches(control(WC_EDITW)));
    const auto dialog = toolkit->open({.title = "Dialog", .layout = {{ui::Button{.text = "Go"}}}, .modal = true});
    EXPECT_FALSE(IsWindowEnabled(frame));

    // Posts from another thread; the join makes sure that the event is queued before the dialog
    // goes.
    std::jthread(window->poster(), "swap", "done").join();
    press(control(shown_window(L"Dialog"), WC_BUTTONW), VK_ESCAPE);
    EXPECT_TRUE(read_within(*dialog, "the dialog's close on Escape").closed());
    dialog->close();
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_TRUE(focus_reaches(control(WC_EDITW)));

    // Escape closes dialogs only.
    press(control(WC_EDITW), VK_ESCAPE);
    const ui::Event event = read_within(*window, "the event posted while the dialog was open");
    EXPECT_EQ(event.key, "swap");
    EXPECT_EQ(event.values.at("swap"), ui::Value(std::string("done")));
    // A closed event from that Escape, if queued by now, would be read before the mark and fail
    // the check.
    quiet_values();
}

TEST_F(ToolkitTest, AQuestionIsTrueOnlyForYes) {
    // The blank entry stands for closing the question without a button.
    for (const wchar_t* answer : {L"Yes", L"No", L""}) {
        auto asked = std::async(std::launch::async,
                                [&] { return toolkit->popup({.kind = PopupKind::yes_no, .texts = {"Sure?"}}); });
        const HWND question = shown_window(L"Sure?");
        // A button that is missing fails the test, and the question is closed instead.
        const HWND button = *answer ? control(question, WC_BUTTONW, answer) : nullptr;
        PostMessageW(button ? button : question, button ? BM_CLICK : WM_CLOSE, 0, 0);
        const auto close = [] { PostMessageW(FindWindowW(nullptr, L"Sure?"), WM_CLOSE, 0, 0); };
        // The wstring makes this compare characters; two plain pointers would compare addresses.
        EXPECT_EQ(within(asked, "the answer to the question", close), answer == std::wstring(L"Yes"));
    }
}

TEST_F(ToolkitTest, ANoticeIsPaintedAtOnceAndGoesWithItsOwner) {
    open({{ui::Button{.text = "Go"}}});
    toolkit->popup({.kind = PopupKind::auto_close,
                    .texts = {"Working"},
                    .auto_close_duration = 1h,
                    .non_blocking = true,
                    .background_color = "#01143B"});
    // Looked up without waiting, and its pixel read straight away: the notice has to be shown and
    // painted before popup returns.
    const HWND notice = FindWindowW(nullptr, L"Working");
    const HWND inside = GetWindow(notice, GW_CHILD);
    const HDC screen = GetDC(inside);
    EXPECT_EQ(GetPixel(screen, 2, 2), RGB(0x01, 0x14, 0x3B));
    ReleaseDC(inside, screen);
    EXPECT_TRUE(IsWindowEnabled(frame));
    window->close();
    EXPECT_FALSE(IsWindow(notice));
}

TEST_F(ToolkitTest, NoticesCloseThemselvesWhileNobodyReads) {
    auto waited = std::async(std::launch::async,
                             [&] { return toolkit->popup({.kind = PopupKind::auto_close, .texts = {"Waited for"}}); });
    within(waited, "the notice to close itself",
           [] { PostMessageW(FindWindowW(nullptr, L"Waited for"), WM_CLOSE, 0, 0); });
    EXPECT_EQ(FindWindowW(nullptr, L"Waited for"), nullptr);
    // Here popup returns at once and no event is read, so the notice must go without help from the
    // test's thread.
    toolkit->popup({.kind = PopupKind::auto_close, .texts = {"Left alone"}, .non_blocking = true});
    EXPECT_TRUE(eventually([] { return !FindWindowW(nullptr, L"Left alone"); }));
}

TEST_F(ToolkitTest, ATallWindowFitsTheScreenAndScrollsByFocusAndWheel) {
    ui::Layout rows(80, {ui::Text{.text = "Row"}});
    // Only the first and the last row take the focus, so one Tab leads from the top of the content
    // to its end.
    rows.front() = {ui::Slider{.key = "slider", .default_value = 50}};
    rows.back() = {ui::Button{.text = "Last"}};
    open(rows, {.resizable = true});
    const HWND slider = control(TRACKBAR_CLASSW), last = control(WC_BUTTONW);
    const auto in_view = [&](HWND target) {
        return rect_of(target).top >= rect_of(frame).top && rect_of(target).bottom <= rect_of(frame).bottom;
    };
    EXPECT_LE(rect_of(frame).bottom - rect_of(frame).top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_FALSE(in_view(last));

    ASSERT_TRUE(focus_reaches(slider));
    press(slider, VK_TAB);
    EXPECT_TRUE(eventually([&] { return in_view(last) && !in_view(slider); }));
    // A positive turn scrolls up. 100 notches of 120 make 12000, which fits the signed 16 bits
    // that the message has for it.
    PostMessageW(slider, WM_MOUSEWHEEL, MAKEWPARAM(0, 100 * WHEEL_DELTA), 0);
    EXPECT_TRUE(eventually([&] { return in_view(slider); }));
    // The wheel was sent to the slider, yet must scroll the window and leave the value at its
    // default.
    EXPECT_EQ(quiet_values().at("slider"), ui::Value(50.0));
}

TEST_F(ToolkitTest, OnAFinerMonitorEverythingGrows) {
    open({{ui::TabGroup{{{"Tab", {{ui::Button{.text = "Some caption"}}}}}}}});
    const HWND button = control(WC_BUTTONW);
    const RECT before = rect_of(button), suggested = rect_of(frame);
    // 192 is twice 96 dots per inch, hence the factor 2 below, with some pixels left for rounding.
    // The suggested rectangle is the old one, so the frame has to outgrow it to hold the larger
    // button.
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));

    const RECT after = rect_of(button);
    EXPECT_NEAR(after.right - after.left, 2 * (before.right - before.left), 20);
    EXPECT_NEAR(after.bottom - after.top, 2 * (before.bottom - before.top), 6);
    EXPECT_GE(after.top, rect_of(control(WC_TABCONTROLW)).bottom);
    EXPECT_LT(after.right, rect_of(frame).right);
    EXPECT_LT(after.bottom, rect_of(frame).bottom);
}

TEST_F(ToolkitTest, TheFolderDialogStartsInTheNearestFolderThatExists) {
    const TemporaryFolder disk;
    std::filesystem::create_directory(to_path(disk / "games"));
    for (const int answer : {IDCANCEL, IDOK}) {
        auto chosen =
            std::async(std::launch::async, [&] { return toolkit->popup_get_folder("Where?", disk / "new\\program"); });
        const HWND dialog = shown_window(L"Where?");
        const HWND name = FindWindowExW(dialog, nullptr, WC_EDITW, nullptr);
        // Not an ASSERT: leaving here would keep the dialog open while the future's destructor
        // waits for it.
        EXPECT_NE(name, nullptr) << "the folder dialog has no box for the folder's name";
        // A relative name, so the result is the right path only if the dialog started in that
        // folder.
        SetWindowTextW(name, L"games");
        PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        const auto cancel = [] { PostMessageW(FindWindowW(nullptr, L"Where?"), WM_COMMAND, IDCANCEL, 0); };
        EXPECT_EQ(within(chosen, "the folder dialog's answer", cancel),
                  answer == IDOK ? std::optional(disk / "games") : std::nullopt);
    }
}

}  // namespace
}  // namespace kestrova::windows
