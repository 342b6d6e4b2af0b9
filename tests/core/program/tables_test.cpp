// The program's fixed tables, each printed whole, compared with fixtures/tables.txt: the constants that the module
// shows, the priority that each word sets on a PC with and without PowerShell, the folders that stand in for those of
// the shell with each variable unset, and the arguments with which the quality probes ping.

#include <fmt/format.h>

#include "core/foundation/constants.h"
#include "core/foundation/folders.h"
#include "core/plans/probes.h"
#include "core/tuning/game/processes.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/simulated/probe_clients.h"
#include "platform/strings.h"
#include "tests/support/fixture_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using simulated::Answer;

std::string constants() {
    std::string text = "The module's constants:\n";
    const auto line = [&](std::string_view name, const auto& value) {
        text += fmt::format("  {} = {}\n", name, value);
    };
    line("FONT_UI", fmt::format("(\"{}\", {})", FONT_UI.family, FONT_UI.points));
    for (const auto& [name, colors] : BTN_COLORS) {
        line(fmt::format("BTN_COLORS[\"{}\"]", name), fmt::format("(\"{}\", \"{}\")", colors.text, colors.background));
    }
    for (const auto& [name, value] : {std::pair{"INSTALL_BG", INSTALL_BG},
                                      {"INSTALL_INPUT_BG", INSTALL_INPUT_BG},
                                      {"INSTALL_TEXT", INSTALL_TEXT},
                                      {"INSTALL_BUTTON_BG", INSTALL_BUTTON_BG},
                                      {"INSTALL_BUTTON_TEXT", INSTALL_BUTTON_TEXT},
                                      {"INSTALL_ACCENT", INSTALL_ACCENT},
                                      {"INSTALL_CANCEL_BG", INSTALL_CANCEL_BG},
                                      {"DEFAULT_LANGUAGE", DEFAULT_LANGUAGE}}) {
        line(name, fmt::format("\"{}\"", value));
    }
    line("FR_PRIVATE", FR_PRIVATE);
    line("FR_NOT_ENUM", FR_NOT_ENUM);
    line("CSIDL_COMMON_DESKTOPDIRECTORY", CSIDL_COMMON_DESKTOPDIRECTORY);
    line("CSIDL_COMMON_PROGRAMS", CSIDL_COMMON_PROGRAMS);
    for (const auto& [code, name] : LANGUAGES) {
        line(fmt::format("LANGUAGES[\"{}\"]", code), fmt::format("\"{}\"", name));
    }
    return text;
}

class Tables : public ApplicationTest {
protected:
    /// The command that sets the game's priority to the word, on a PC that has PowerShell or not.
    std::string priority_command(std::string_view word, bool powershell) {
        pc.reset();
        pc.commands.answer("powershell",
                           powershell ? Answer{.out = "1"} : Answer{.failure = Answer::Failure::not_found});
        boost_process_priority_if_running(machine, "javaw.exe", word);
        const std::vector<Words> journal = pc.commands.journal();
        const Words& words = journal.back();
        if (!powershell) return join(words, " ");
        // The class is what the script sets: "$set='High'".
        const std::string& script = words.back();
        const std::size_t start = script.find("$set='") + 6;
        return "PriorityClass=" + script.substr(start, script.find('\'', start) - start);
    }

    std::string priorities() {
        std::string text = "\nThe priority that each word sets, through PowerShell and, without it, through WMIC:\n";
        for (const char* word : {"realtime", "high", "abovenormal", "normal", "belownormal", "idle", "IDLE", "other"}) {
            text +=
                fmt::format("  \"{}\": {}; {}\n", word, priority_command(word, true), priority_command(word, false));
        }
        return text;
    }

    std::string fallback_folders() {
        std::string text =
            "\nThe folders where the shell names none, with every variable set, and with each one unset (the working "
            "folder shows as \"<working folder>\"):\n";
        const char* variables[] = {"PROGRAMFILES", "PUBLIC", "ALLUSERSPROFILE", "APPDATA"};
        const auto set_all = [&] {
            for (const char* variable : variables) {
                pc.environment.set(variable, fmt::format("%{}%", variable));
            }
        };
        const std::string working = to_text(std::filesystem::current_path());
        for (const char* unset : {"", "PROGRAMFILES", "PUBLIC", "ALLUSERSPROFILE", "APPDATA"}) {
            pc.reset();
            pc.system.state.lock()->special_folders.clear();
            set_all();
            if (*unset) pc.environment.unset(unset);
            const Folders folders = find_folders(machine, program);
            text += fmt::format("  {}:\n", *unset ? fmt::format("{} unset", unset) : "All set");
            for (const auto& [name, folder] : {std::pair{"INSTALL_DIR", folders.INSTALL_DIR},
                                               {"DESKTOP_DIR", folders.DESKTOP_DIR},
                                               {"START_MENU_DIR", folders.START_MENU_DIR},
                                               {"SETTINGS_DIR", folders.SETTINGS_DIR}}) {
                text += fmt::format("    {} = {}\n", name, replace_all(folder, working, "<working folder>"));
            }
        }
        return text;
    }

    std::string pings() {
        std::string text = "\nThe pings of the quality probes:\n";
        const auto commands = [&](std::string_view name, const std::function<void()>& probe) {
            pc.reset();
            probe();
            text += fmt::format("  {}:\n", name);
            for (const std::string& line : pc.commands.lines()) {
                text += "    " + line + "\n";
            }
        };
        simulated::GameStatusClient game;
        simulated::SpeedTestClient speed;
        speed.result = {"speed.example", 1e7};
        commands("A ping with its defaults",
                 [&] { _measure_ping(machine, "host.example", default_probe_count, default_ping_timeout_ms); });
        commands("The game's latency with its defaults, without the game's status client", [&] {
            measure_game_latency(machine, nullptr, "host.example", default_probe_count, default_status_timeout);
        });
        commands("The network profile with its defaults, whose loaded ping goes to the speed test's server",
                 [&] { measure_network_profile(machine, &game, &speed, game.known_host, default_profile_count); });
        simulated::DownloadClient download(pc.system);
        _measure_download_speed(machine, download, std::string(default_download_url), default_download_timeout);
        text += "  The download with its defaults, as address|user agent|time limit in seconds:\n    " +
                download.journal.at(0) + "\n";
        return text;
    }
};

TEST_F(Tables, AreThoseOfTheirFixture) {
    expect_fixture("tests/core/program/fixtures/tables.txt", constants() + priorities() + fallback_folders() + pings());
}

}  // namespace
}  // namespace kestrova
