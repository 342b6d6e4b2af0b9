#pragma once

#include <set>

#include "core/installer/installation.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "tests/support/fixtures.h"

namespace kestrova {

/// Writes a file, and the folders that lead to it.
inline void put_file(const std::string& path, std::string_view bytes = "") {
    std::filesystem::create_directories(to_path(path).parent_path());
    write_file(path, bytes);
}

/// Every file and folder below `folder`, as relative paths with forward slashes.
inline std::set<std::string> contents_of(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(to_path(folder))) {
        const std::u8string name = entry.path().lexically_relative(to_path(folder)).generic_u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

inline KeyPath software_key(const std::string& path) {
    return {Hive::local_machine, "SOFTWARE\\" + path};
}

inline const KeyPath uninstall_entry =
    software_key(R"(Microsoft\Windows\CurrentVersion\Uninstall\{5E0D1F7A-2C4B-4A96-8D3E-7B1C9F0A6D24})");

/// The downloaded executable, about to install itself into `folder`.
class InstallerTest : public ApplicationTest {
protected:
    InstallerTest() { put_file(program.executable, image); }

    bool install(const std::string& path, bool desktop = true, bool start_menu = true) {
        return install_application(
            app,
            {{"-INSTALL_PATH-", path}, {"-CREATE_DESKTOP_SHORTCUT-", desktop}, {"-CREATE_START_MENU-", start_menu}});
    }

    /// The texts of the latest pop-up, which must be an error.
    std::vector<std::string> shown_error() const {
        const ui::Popup& popup = toolkit.popups.at(toolkit.popups.size() - 1);
        EXPECT_EQ(popup.kind, ui::Popup::Kind::error);
        return popup.texts;
    }

    /// Holds what a copy in text mode would change.
    const std::string image{"MZ\0\n\r\n\x1a\xff", 8};
    const std::string folder = disk / "我的 Games";
    const std::string installed = join_path(folder, "KestrovaOptimizer.exe");
    const std::string config = join_path(folder, "optimizer_config.txt");
    const std::string start_menu_folder = join_path(disk / "Start Menu", "Kestrova Zuredader");
    const std::string desktop_link = join_path(disk / "Desktop", "Kestrova Zuredader.lnk");
    const std::string start_menu_link = join_path(start_menu_folder, "Kestrova Zuredader.lnk");
};

}  // namespace kestrova
