/*
 * Gives tests a real temporary folder and a simulated PC whose known folders lie inside it. The
 * application fixture first makes those folders and points the PC's environment and special
 * folders at them, then builds the application on that PC. The folder is deleted with its contents
 * when its owner goes.
 */
#include "tests/support/fixtures.h"

#include <random>

#include "core/foundation/constants.h"
#include "platform/files.h"
#include "platform/host_paths.h"

namespace kestrova {

void PrintTo(const ResultPair& result, std::ostream* out) {
    *out << '(' << std::boolalpha << result.success << ", \"" << result.msg << "\")";
}

TemporaryFolder::TemporaryFolder()
    : path_(to_text(std::filesystem::temp_directory_path() / ("kestrova-" + std::to_string(std::random_device()())))) {
    std::filesystem::create_directory(to_path(path_));
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // With an error code this reports failure without throwing, which would end the program in a
    // destructor.
    std::filesystem::remove_all(to_path(path_), ignored);
}

std::string TemporaryFolder::operator/(std::string_view name) const {
    return join_path(path_, name);
}

std::set<std::string> TemporaryFolder::names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(to_path(path_))) {
        names.insert(to_text(entry.path().filename()));
    }
    return names;
}

// The members' order matters: prepare_disk() uses pc and disk, which are built before program, and
// app comes last. The lambda copies program at each call, so a test's later change is seen.
ApplicationTest::ApplicationTest()
    : program(prepare_disk()), app(machine, toolkit, &keyboard, [this] { return program; }) {
    app.APP_LANG.set("en-US");
}

Program ApplicationTest::prepare_disk() {
    const auto folder = [&](std::string_view name) {
        std::filesystem::create_directory(to_path(disk / name));
        return disk / name;
    };
    pc.environment.set("APPDATA", folder("AppData"));
    pc.environment.set("PROGRAMFILES", folder("Program Files"));
    pc.environment.set("TEMP", folder("Temp"));
    pc.system.state.lock()->special_folders = {{CSIDL_COMMON_DESKTOPDIRECTORY, folder("Desktop")},
                                               {CSIDL_COMMON_PROGRAMS, folder("Start Menu")}};
    const std::string downloads = folder("Downloads");
    // Only the folder is created; no file is put at the executable's path.
    return {
        .executable = join_path(downloads, "KestrovaOptimizer.exe"), .packaged = true, .resource_folder = downloads};
}

}  // namespace kestrova
