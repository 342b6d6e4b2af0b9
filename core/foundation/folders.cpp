#include "core/foundation/folders.h"

#include <fmt/format.h>

#include <utility>

#include "core/foundation/constants.h"
#include "platform/files.h"

namespace kestrova {
namespace {

std::string folder_from(Machine& machine, const std::string& variable, const char* when_unset, const char* name) {
    return join_path(machine.environment.get(variable).value_or(when_unset), name);
}

std::string settings_folder(Machine& machine) {
    const std::optional<std::string> app_data = machine.environment.get("APPDATA");
    return join_path(app_data ? *app_data : working_folder(), "KestrovaOptimizer");
}

void add_shell_folders(Folders& folders, Machine& machine) {
    std::optional<std::string> desktop = get_special_folder_path(machine, CSIDL_COMMON_DESKTOPDIRECTORY);
    std::optional<std::string> start_menu = get_special_folder_path(machine, CSIDL_COMMON_PROGRAMS);
    if (!desktop) {
        desktop = folder_from(machine, "PUBLIC", R"(C:\Users\Public)", "Desktop");
        machine.console.print("Warning: SHGetFolderPathW failed for Desktop, using fallback.");
    }
    if (!start_menu) {
        start_menu =
            folder_from(machine, "ALLUSERSPROFILE", R"(C:\ProgramData)", R"(Microsoft\Windows\Start Menu\Programs)");
        machine.console.print("Warning: SHGetFolderPathW failed for Start Menu, using fallback.");
    }
    folders.ALL_USERS_DESKTOP = *desktop;
    folders.ALL_USERS_START_MENU = *start_menu;
    folders.DESKTOP_DIR = *desktop;
    folders.START_MENU_DIR = join_path(*start_menu, "Kestrova Zuredader");
}

}  // namespace

std::optional<std::string> get_special_folder_path(Machine& machine, int csidl) {
    try {
        return machine.system.special_folder(csidl);
    } catch (const std::exception& error) {
        machine.console.print(fmt::format("Failed to get special folder path for CSIDL {}: {}", csidl, error.what()));
        return std::nullopt;
    }
}

Folders find_folders(Machine& machine, const Program& program) {
    Folders folders = find_folders_without_the_shell(machine, program);
    add_shell_folders(folders, machine);
    return folders;
}

Folders find_folders_without_the_shell(Machine& machine, const Program& program) {
    const std::string settings = settings_folder(machine);
    return {
        .INSTALL_DIR = folder_from(machine, "PROGRAMFILES", R"(C:\Program Files)", "KestrovaOptimizer"),
        .SETTINGS_DIR = settings,
        .SETTINGS_FILE = join_path(settings, "user_settings.json"),
        .FONT_FILE = _resource_path(program, {"fonts", "Gen-Jyuu-Gothic-P-Heavy-2.ttf"}),
    };
}

Folders folders_with_shell(Application& app) {
    const auto folders = app.folders.lock();
    if (!std::exchange(app.shell_folders_found, true)) add_shell_folders(*folders, app.machine);
    return *folders;
}

std::string _resource_path(const Program& program, const std::vector<std::string>& parts) {
    std::string path = program.resource_folder;
    for (const std::string& part : parts) {
        path = join_path(path, part);
    }
    return path;
}

std::string icon_path(const Program& program) {
    return _resource_path(program, {"assets", "app_icon.ico"});
}

void load_private_font(Machine& machine, const std::string& ttf_path) {
    try {
        if (is_file(ttf_path)) {
            machine.system.add_font(ttf_path, FR_PRIVATE | FR_NOT_ENUM);
        }
    } catch (const std::exception&) {
        // The windows do without the font.
    }
}

}  // namespace kestrova
