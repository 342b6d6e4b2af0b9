// Every line that the program prints or shows on a road that failed, compared whole with fixtures/failure_lines.txt:
// one row per road, each on a fresh PC with one fault injected. The setters' own failure texts are in the fixtures of
// the operation lists, and the uninstaller's in its own.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include <functional>
#include <future>
#include <thread>

#include "core/desktop/hotkey_editor.h"
#include "core/desktop/hotkeys.h"
#include "core/foundation/folders.h"
#include "core/installer/installation.h"
#include "core/plans/probes.h"
#include "core/tuning/adapter/cmdlets.h"
#include "core/tuning/adapter/identity.h"
#include "core/tuning/game/timer.h"
#include "platform/simulated/probe_clients.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/command_texts.h"
#include "tests/support/fixture_files.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

// Wraps the text in the optional that `Act` returns, so a lambda that ends with this call needs no
// declared return type. Lambdas that return `std::nullopt` have to declare theirs.
std::optional<std::string> answers(const std::string& answer) {
    return "answers " + answer;
}

// Shows success and message together, as in (true, "text"), so a fixture line tells a reported
// failure from a success that carries a message.
std::string answer_text(const ResultPair& result) {
    return fmt::format("({}, \"{}\")", result.success, result.msg);
}

/// A lock that another process holds: `flock` excludes another open file, in this process or in any other.
class HeldLock {
public:
    // O_CREAT makes the lock file if it is not there yet. LOCK_NB turns a lock that is already
    // taken into an exception at once, where a plain `flock` would wait.
    explicit HeldLock(const std::string& file) : descriptor_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (descriptor_ < 0 || flock(descriptor_, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("not locked");
    }
    // Closing the descriptor also gives up the lock, because no other descriptor shares this open
    // file.
    ~HeldLock() { close(descriptor_); }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int descriptor_;
};

/// A fresh PC for one road. What a road answers, if anything, is its result.
class Road : public DesktopTest {
public:
    using Act = std::function<std::optional<std::string>(Road&)>;

    // The test below builds a Road itself, outside googletest's runner, and the base class has
    // this function pure virtual. The empty body makes the class usable as a plain object. For the
    // same reason `SetUp` and `TearDown` do not run, so a road relies on what constructors
    // prepare.
    void TestBody() override {}

    /// Runs the row's act, and gives what it printed, showed and answered.
    std::string record(const Act& act) {
        // Acts start with an adapter chosen and an empty console, so lines printed while the PC
        // was built stay out of the record. An act that needs no adapter clears the target itself.
        app.hot_swap_target.set({guid, "My adapter"});
        pc.console.clear();
        const std::optional<std::string> answer = act(*this);
        std::string text;
        // The record is grouped by kind: console lines, then pop-ups, then posted events, then the
        // answer. It therefore does not show whether a pop-up came before or after a printed line.
        for (const std::string& line : pc.console.lines()) {
            text += line_block(shown(line), "  ");
        }
        for (const ui::Popup& popup : toolkit.popups) {
            text += fmt::format("  {} pop-up \"{}\":\n", popup_kind_name(popup.kind), shown(popup.title));
            for (const std::string& shown_text : popup.texts) {
                text += line_block(shown(shown_text), "    ");
            }
        }
        for (const std::string& event : posted) {
            text += "  posts " + event + "\n";
        }
        // An act that answers nothing gets no line here, which differs from one that answers with
        // an empty text.
        if (answer) text += "  " + shown(*answer) + "\n";
        return text;
    }

    /// The hotkey editor, scripted.
    void edit(std::deque<simulated::Toolkit::Action> script) {
        // The script has to be in place before the window opens, since the toolkit plays it while
        // the editor is open.
        toolkit.script = std::move(script);
        open_hotkey_window(app, "#111111", "#222222", window);
    }

    /// The player captures a combination in the editor, or fails to.
    simulated::Toolkit::Action capture(std::optional<std::string> combination) {
        // The lambdas copy `combination`, because they run after this function has returned.
        return [=, this](Screen& screen) {
            // The answer to the capture is queued ahead of the remaining script before the click
            // starts the capture. With capture, look, capture, look as the script, the step that
            // answers thus runs before the first look.
            toolkit.script.push_front([=, this](Screen& waiting) {
                keyboard.answer_capture(combination);
                // Waits for the editor's own event, so the next step sees the text after the
                // capture and not before it.
                waiting.await_posted_event();
            });
            screen.click("-SET_KEY_BTN-");
        };
    }

    // The disk's real path may differ from run to run, so it is replaced to keep the text
    // comparable with the fixture.
    std::string shown(const std::string& text) const { return replace_all(text, disk.path(), "<disk>"); }

    std::vector<std::string> posted;
    // Takes the place of the main window and notes each event as key and value, or as the key
    // alone when the value is empty.
    ui::EventPoster window = [this](const std::string& key, const std::string& value) {
        posted.push_back(key + (value.empty() ? "" : " " + value));
    };
    simulated::GameStatusClient game;
    simulated::SpeedTestClient speed;

    struct Row {
        std::string_view name;
        Act act;
    };
    // The table is a member so that its lambdas can also reach what the base fixture keeps
    // protected.
    static const std::vector<Row>& roads();
};

// Settings for roads where the content does not matter and just the saving or loading is tested.
const Json some_settings{{"-ECN-", true}};

const std::vector<Road::Row>& Road::roads() {
    static const std::vector<Row> table{
        // The settings file and its folder.
        {"The settings folder cannot be made below a file",
         [](Road& road) {
             // An ordinary file cannot have a folder below it, so making the settings folder fails
             // whatever rights the test runs with.
             write_file(road.disk / "file", "");
             road.pc.environment.set("APPDATA", road.disk / "file");
             // The folders have to be looked up again, because the environment changed after the
             // application was built.
             road.app.folders.set(find_folders(road.machine, road.program));
             return answers(fmt::format("{}", _save_user_settings(road.app, some_settings)));
         }},
        {"A file stands where the settings folder belongs",
         [](Road& road) {
             write_file(road.disk / "AppData/KestrovaOptimizer", "");
             return answers(fmt::format("{}", _save_user_settings(road.app, some_settings)));
         }},
        {"The settings file holds no JSON",
         [](Road& road) {
             road.store(some_settings);
             // A valid file is stored first and then overwritten with JSON that breaks off inside
             // the word true.
             write_file(road.settings_file(), "{\"-ECN-\": tru");
             road.pc.console.clear();
             return answers(_load_user_settings(road.app).dump());
         }},
        {"The settings file cannot be read, and a save would replace it",
         [](Road& road) {
             road.store(some_settings);
             road.pc.console.clear();
             // The count is far above one, so repeated attempts to read are refused as well.
             road.pc.system.state.lock()->refused_reads = 1'000'000;
             return answers(
                 fmt::format("{}", update_user_settings(road.app, [](Json& settings) { settings["-ECN-"] = true; })));
         }},
        {"Another process of the program keeps the settings' lock past the patience",
         [](Road& road) {
             road.store(some_settings);
             road.pc.console.clear();
             // The lock lasts until the lambda ends, and the answer is worked out before that, so
             // the save meets it throughout.
             const HeldLock held(settings_lock_file(road.settings_file()));
             return answers(fmt::format("{}", _save_user_settings(road.app, some_settings)));
         }},
        {"Another thread of the program keeps the settings' turn past the patience",
         [](Road& road) {
             road.store(some_settings);
             road.pc.console.clear();
             // Two signals order the threads: `taken` says that the holder has its transaction,
             // and `done` lets it go. Both are declared before the thread, so they outlive the
             // join in its destructor.
             std::promise<void> taken;
             std::promise<void> done;
             const std::jthread holder([&] {
                 const SettingsTransaction transaction(road.app);
                 taken.set_value();
                 done.get_future().wait();
             });
             if (taken.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
                 // The holder waits for this signal on every path. Without it, the join at the end
                 // of the lambda would hang.
                 done.set_value();
                 return answers("nothing: the holder did not take the turn");
             }
             // The save has to finish while the holder still has its turn, so its result is kept
             // in a variable before `done` is set.
             const bool saved = _save_user_settings(road.app, some_settings);
             done.set_value();
             return answers(fmt::format("{}", saved));
         }},
        {"The lock beside the settings file cannot be taken at all, as a folder stands where it belongs",
         [](Road& road) {
             road.store(some_settings);
             road.pc.console.clear();
             const std::filesystem::path lock = to_path(settings_lock_file(road.settings_file()));
             // A lock file left by the store above would keep the folder from being created under
             // the same name.
             std::filesystem::remove(lock);
             std::filesystem::create_directory(lock);
             return answers(fmt::format("{}", _save_user_settings(road.app, some_settings)));
         }},

        // Folders of the shell.
        {"The shell fails to name its folders",
         [](Road& road) -> std::optional<std::string> {
             // With no environment variables to go by, the lookup depends on the shell, whose call
             // fails here. In the next road the call works but finds no folders.
             road.pc.environment.clear();
             road.pc.system.state.lock()->broken = {"special_folder"};
             find_folders(road.machine, road.program);
             return std::nullopt;
         }},
        {"The shell names no folder",
         [](Road& road) -> std::optional<std::string> {
             road.pc.environment.clear();
             road.pc.system.state.lock()->special_folders.clear();
             find_folders(road.machine, road.program);
             return std::nullopt;
         }},

        // Hotkeys and their hot swaps.
        {"The old hotkeys cannot be removed, and another program holds one of the new",
         [](Road& road) -> std::optional<std::string> {
             road.app.HOTKEY_CONFIG.set({{"profile_stability", "f9"}, {"profile_kb_delay", "f10"}});
             // Two faults meet here: removal is refused, and f9 is already taken. The key f10
             // stays free, so the record also shows what happens to a hotkey without a conflict.
             road.keyboard.refuse_removal();
             road.keyboard.take("f9");
             update_hotkey_listener(road.app, road.window);
             return std::nullopt;
         }},
        {"A hot swap before an adapter is chosen",
         [](Road& road) -> std::optional<std::string> {
             road.app.hot_swap_target.set({});
             execute_hot_swap(road.app, "profile_stability", road.window);
             return std::nullopt;
         }},
        {"A hot swap for an action without a profile",
         [](Road& road) -> std::optional<std::string> {
             execute_hot_swap(road.app, "profile_mine", road.window);
             return std::nullopt;
         }},
        {"A hot swap whose step fails, and whose step throws",
         [](Road& road) {
             // One denied value makes a single step of the profile fail by its result. The step
             // built below throws instead, and is passed on directly because it belongs to no
             // profile.
             road.pc.registry.deny_value(keys::tcpip_parameters, "SackOpts");
             execute_hot_swap(road.app, "profile_stability", road.window);
             const Step throwing{.error_msg_prefix = "step",
                                 .run = [](Machine&) -> ResultPair { throw std::runtime_error("thrown"); }};
             return answers(join(_apply_profile_hotswap(road.machine, {throwing}), "\n"));
         }},
        {"The main window told of a hot swap",
         [](Road& road) -> std::optional<std::string> {
             road.store({{"hotkeys", {{"profile_kb_delay", "f9"}}}});
             road.toolkit.script = {[&](Screen&) {
                 // Drops what the program printed while starting, so the record begins with the
                 // hot swap.
                 road.pc.console.clear();
                 // The key is pressed on another thread, as a keyboard hook would do it. The
                 // temporary `jthread` joins at the end of this statement, so the press is over
                 // before the script goes on.
                 std::jthread([&] { road.keyboard.press("f9"); });
             }};
             main(road.app);
             return std::nullopt;
         }},

        // The hotkey editor.
        {"A key combination captured, and a capture that failed",
         [](Road& road) -> std::optional<std::string> {
             std::vector<std::string> shown;
             const simulated::Toolkit::Action look = [&](Screen& editor) {
                 shown.push_back("\"" + editor.text("-CAPTURED_KEY_TEXT-") + "\"");
             };
             // Looking after each capture shows what the failed one, given as `std::nullopt`,
             // makes of the text that the first one left.
             road.edit({road.capture("Ctrl+Alt+1"), look, road.capture(std::nullopt), look});
             return std::optional("the captured key's text shows " + join(shown, ", then "));
         }},
        {"The hotkey editor without a keyboard",
         [](Road& road) -> std::optional<std::string> {
             Application keyless(road.machine, road.toolkit, nullptr, road.app.program);
             open_hotkey_window(keyless, "#111111", "#222222", road.window);
             return std::nullopt;
         }},

        // Probes.
        {"The game server is not found, which is not printed, and the speed test does not answer",
         [](Road& road) {
             // The client knows one host, and it is no longer the one asked for below. Ping still
             // answers with 7 ms, so the record shows which measurements survive.
             road.game.known_host = "elsewhere";
             road.pc.commands.answer("ping", {.out = "Reply from 10.0.0.1: bytes=32 time=7ms TTL=64\n"});
             return answers(measure_network_profile(road.machine, &road.game, &road.speed, "game.example", 2).dump());
         }},
        {"A status request of the game server goes unanswered",
         [](Road& road) {
             // The first request is answered after 20 ms and the second gets nothing, which tests
             // how a partial loss is counted.
             road.game.latencies = {20.0, std::nullopt};
             return answers(measure_game_latency(road.machine, &road.game, road.game.known_host, 2, 1).dump());
         }},

        // Setters that print.
        {"The timer's resolution cannot be asked for",
         [](Road& road) {
             road.pc.system.state.lock()->broken = {"request_timer_resolution"};
             return answers(answer_text(set_timer_resolution(road.machine, true)));
         }},
        {"Interrupt affinity, which does nothing",
         [](Road& road) { return answers(answer_text(set_interrupt_affinity(road.machine, road.guid, "javaw"))); }},
        {"The adapters cannot be listed",
         [](Road& road) {
             road.pc.registry.deny_reading(keys::adapter_class);
             // The answer gives the number of adapters, so the record shows what the caller gets
             // besides any message.
             return answers(fmt::format("{} adapters", find_network_interfaces(road.machine, road.toolkit).size()));
         }},

        // Installation.
        {"Installed, but neither shortcut nor the registration can be made",
         [](Road& road) {
             // The installer needs a program file to copy, so that it gets as far as the steps
             // that fail.
             write_file(road.program.executable, "MZ");
             road.pc.commands.answer("CreateShortcut", {.status = 1, .err = "refused"});
             road.pc.registry.deny({Hive::local_machine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall)"});
             const std::string folder = road.disk / "Games";
             return answers(fmt::format("{}", install_application(road.app, {{"-INSTALL_PATH-", folder},
                                                                             {"-CREATE_DESKTOP_SHORTCUT-", true},
                                                                             {"-CREATE_START_MENU-", true}})));
         }},
    };
    return table;
}

TEST(FailureLines, EachRoadPrintsTheLinesOfItsFixture) {
    std::string text =
        "What the program prints (\"|\"), shows in pop-ups and answers on each road that fails, on a fresh simulated PC "
        "with one fault. The disk shows as \"<disk>\".\n";
    for (const auto& [name, act] : each_row(Road::roads())) {
        // A new Road for each row keeps one road's fault, files and hotkeys from reaching the
        // next.
        Road road;
        text += fmt::format("\n{}:\n", name) + road.record(act);
    }
    expect_fixture("tests/core/program/fixtures/failure_lines.txt", text);
}

}  // namespace
}  // namespace kestrova
