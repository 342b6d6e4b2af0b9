// Updates the settings again and again beside other processes, as the window and the backend do, on the real disk.
//
//   settings_writer APPDATA NAME UPDATES[/MILLISECONDS] OTHER...
//
// It waits until every OTHER has started too, then changes only its own key NAME, pausing that long between updates.
// It ends with one line: how many updates failed, how many loads missed the keys of the player's that nobody changes,
// and how many updates answered as saved were already overwritten when the file was read back right after.
//
//   settings_writer APPDATA in-place MILLISECONDS OTHER...
//
// Saves the file in place, as many editors and sync tools do, until every OTHER is done: it empties the file, writes
// its first half, waits, then writes the rest. It ends with one line: how many times it saved, and how many of the
// versions that it found and that loaded missed the player's keys.

#include <windows.h>

#include <fstream>
#include <iostream>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/simulated/keyboard.h"
#include "platform/simulated/pc.h"
#include "platform/simulated/toolkit.h"
#include "platform/strings.h"
#include "platform/windows/pc.h"
#include "platform/windows/text.h"

using namespace kestrova;

namespace {

class Silent final : public Console {
public:
    void print(std::string_view) override {}
};

bool all_there(const std::string& folder, const std::vector<std::string>& names, const std::string& ending) {
    return std::ranges::all_of(names,
                               [&](const std::string& name) { return path_exists(join_path(folder, name + ending)); });
}

/// Whether settings that loaded lack a key of the player's. What did not load counts as empty, and is no loss.
bool misses_the_players(const Json& player, const Json& settings) {
    if (settings.empty()) return false;
    return std::ranges::any_of(player.items(),
                               [&](const auto& item) { return settings.value(item.key(), Json()) != item.value(); });
}

int save_in_place(const std::string& file, const Json& player, DWORD pause, const std::function<bool()>& done) {
    int saves = 0;
    int lost = 0;
    // The others are done long before this; a writer that died before saying so must not keep this one running.
    const ULONGLONG deadline = GetTickCount64() + 180'000;
    while (!done()) {
        if (GetTickCount64() > deadline) {
            std::cerr << "the updaters were not done in 180 s" << std::flush;
            return 3;
        }
        std::string bytes;
        try {
            bytes = read_file(file);
            if (misses_the_players(player, Json::parse(bytes))) ++lost;
        } catch (const std::exception&) {
            Sleep(5);
            continue;
        }
        std::ofstream in_place(to_path(file), std::ios::binary | std::ios::trunc);
        if (!in_place) {
            Sleep(5);
            continue;
        }
        in_place << bytes.substr(0, bytes.size() / 2) << std::flush;
        Sleep(pause);
        in_place << bytes.substr(bytes.size() / 2) << std::flush;
        in_place.close();
        ++saves;
        Sleep(50);
    }
    std::cout << "saves " << saves << " lost " << lost << std::flush;
    return 0;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    std::vector<std::string> words;
    for (int index = 1; index < count; ++index) {
        words.push_back(windows::narrow(arguments[index]));
    }
    const std::string& appdata = words.at(0);
    const std::string& name = words.at(1);
    const Words rate = split(words.at(2), "/");
    const int updates = std::stoi(rate.at(0));
    const DWORD pause = rate.size() > 1 ? static_cast<DWORD>(std::stoul(rate.at(1))) : 0;
    const std::vector<std::string> others(words.begin() + 3, words.end());
    const std::string folder = join_path(appdata, "KestrovaOptimizer");
    const std::string file = join_path(folder, "user_settings.json");
    const Json player = Json::parse(read_file(file));

    windows::Pc real;
    simulated::Environment environment;
    environment.set("APPDATA", appdata);
    Silent console;
    Machine machine{real.registry, real.commands, real.system, environment, console};
    simulated::Toolkit toolkit;
    Application app(machine, toolkit, nullptr, [] { return Program{}; });

    write_file(join_path(appdata, name + ".ready"), "");
    for (int waited = 0; !all_there(appdata, others, ".ready"); ++waited) {
        if (waited > 60'000) return 2;
        Sleep(1);
    }
    if (name == "in-place") {
        return save_in_place(file, player, static_cast<DWORD>(updates),
                             [&] { return all_there(appdata, others, ".done"); });
    }

    int failed = 0;
    int lost = 0;
    int overwritten = 0;
    for (int round = 0; round < updates; ++round) {
        const bool saved = update_user_settings(app, [&](Json& settings) {
            if (misses_the_players(player, settings)) ++lost;
            settings[name] = round;
        });
        if (!saved) ++failed;
        // No other writer touches this key, so a file that loads holds this round's value until the next update.
        if (const SettingsLoad after = load_settings(app);
            saved && after.found == SettingsLoad::Found::loaded && after.settings.value(name, Json()) != round) {
            ++overwritten;
        }
        if (pause > 0) Sleep(pause);
    }
    write_file(join_path(appdata, name + ".done"), "");
    std::cout << "failed " << failed << " lost " << lost << " overwritten " << overwritten << std::flush;
    return 0;
}
