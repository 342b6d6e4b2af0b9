#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/foundation/machine.h"
#include "core/foundation/settings_store.h"
#include "platform/keyboard.h"
#include "platform/toolkit.h"

namespace kestrova {

/// Where the running program lies, and in which form.
struct Program {
    std::string executable;
    /// The extension module's file; the executable has none.
    std::optional<std::string> module_file;
    /// Whether this is the form in which the program is downloaded and installed.
    bool packaged = false;
    /// Where the files shipped with the program lie.
    std::string resource_folder;
};

struct Folders {
    std::string INSTALL_DIR;
    std::string ALL_USERS_DESKTOP;
    std::string ALL_USERS_START_MENU;
    std::string DESKTOP_DIR;
    std::string START_MENU_DIR;
    std::string SETTINGS_DIR;
    std::string SETTINGS_FILE;
    std::string FONT_FILE;
};

/// The adapter that the hotkeys act on.
struct HotSwapTarget {
    std::optional<std::string> CURRENT_SELECTED_GUID;
    std::string CURRENT_INTERFACE_NAME;

    bool has_adapter() const { return CURRENT_SELECTED_GUID && !CURRENT_SELECTED_GUID->empty(); }
};

/// Action and key combination, in the order of registration. No action stands twice.
using HotkeyConfig = std::vector<std::pair<std::string, std::string>>;

/// The state that a process keeps for as long as it runs. Its host makes one, from the platform of its choice.
struct Application {
    /// Works out the folders but the shell's, and registers the private font; nothing is written.
    Application(Machine& tuned, ui::Toolkit& windows, Keyboard* keys, std::function<Program()> describe_program);

    Machine& machine;
    ui::Toolkit& toolkit;
    /// Null where global hotkeys are not available.
    Keyboard* const keyboard;
    const std::function<Program()> program;

    /// The shell's folders (the desktops and the Start menus) are empty in it until `folders_with_shell` is called:
    /// loading the shell would slow every start of the window, which needs none of them.
    Synchronized<Folders> folders;
    /// Whether `folders` holds the shell's folders. Read and written under the lock of `folders`.
    bool shell_folders_found = false;
    /// Whether `keyboard` may be used.
    Synchronized<bool> KEYBOARD_AVAILABLE{keyboard != nullptr};
    Synchronized<std::string> APP_LANG{"zh-TW"};
    Synchronized<bool> INSTALLER_MODE{true};
    Synchronized<HotSwapTarget> hot_swap_target;
    Synchronized<HotkeyConfig> HOTKEY_CONFIG;
    /// The load that `HOTKEY_CONFIG` rests on. Where it did not hold the file (it could not be read, or did not load),
    /// the editor reads it again, and saves nothing over the file while it cannot.
    Synchronized<SettingsLoad> hotkeys_load;
    /// Locked for the length of each hot swap, and false once the process is ending.
    Synchronized<bool> hot_swaps_allowed{true};

    /// Held while the hotkeys are registered anew.
    std::timed_mutex listener_lock;
    /// Every write of the settings file takes its turn here.
    SettingsTurns settings_turns;
    BrokenSettingsBytes broken_settings;

    /// Starts the copy that the installer has just installed. It uses the members above, so it stands last. A host that
    /// never destroys its Application joins it before the process ends.
    std::jthread launch_thread;
};

}  // namespace kestrova
