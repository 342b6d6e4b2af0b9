// Updates the settings again and again beside other processes, as the window and the backend do, on the real disk.
//
//   settings_writer APPDATA NAME UPDATES OTHER...
//
// It waits until every OTHER has started too, then changes only its own key NAME. It ends with one line: how many
// updates failed, and how many loads missed the keys of the player's that nobody changes.

#include <windows.h>

#include <iostream>

#include "core/foundation/settings.h"
#include "platform/files.h"
#include "platform/simulated/keyboard.h"
#include "platform/simulated/pc.h"
#include "platform/simulated/toolkit.h"
#include "platform/windows/pc.h"
#include "platform/windows/text.h"

using namespace kestrova;

namespace {

class Silent final : public Console {
public:
    void print(std::string_view) override {}
};

bool all_ready(const std::string& folder, const std::vector<std::string>& names) {
    return std::ranges::all_of(names, [&](const std::string& name) { return path_exists(join_path(folder, name)); });
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    std::vector<std::string> words;
    for (int index = 1; index < count; ++index) {
        words.push_back(windows::narrow(arguments[index]));
    }
    const std::string& appdata = words.at(0);
    const std::string& name = words.at(1);
    const int updates = std::stoi(words.at(2));
    const std::vector<std::string> others(words.begin() + 3, words.end());

    windows::Pc real;
    simulated::Environment environment;
    environment.set("APPDATA", appdata);
    Silent console;
    Machine machine{real.registry, real.commands, real.system, environment, console};
    simulated::Toolkit toolkit;
    Application app(machine, toolkit, nullptr, [] { return Program{}; });
    const Json player = Json::parse(read_file(to_path(app.folders.get().SETTINGS_FILE)));

    write_file(to_path(join_path(appdata, name + ".ready")), "");
    std::vector<std::string> ready;
    for (const std::string& other : others) {
        ready.push_back(other + ".ready");
    }
    for (int waited = 0; !all_ready(appdata, ready); ++waited) {
        if (waited > 60'000) return 2;
        Sleep(1);
    }

    int failed = 0;
    int lost = 0;
    for (int round = 0; round < updates; ++round) {
        const bool saved = update_user_settings(app, [&](Json& settings) {
            for (const auto& [key, value] : player.items()) {
                if (settings.value(key, Json()) != value) {
                    ++lost;
                    break;
                }
            }
            settings[name] = round;
        });
        if (!saved) ++failed;
    }
    std::cout << "failed " << failed << " lost " << lost << std::flush;
    return 0;
}
