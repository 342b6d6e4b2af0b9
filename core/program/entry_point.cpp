// KestrovaOptimizer.exe: the engine on the real Windows.

#include <windows.h>

#include "core/desktop/hotkeys.h"
#include "core/foundation/result.h"
#include "core/program/start_block.h"
#include "platform/files.h"
#include "platform/windows/command_line.h"
#include "platform/windows/keyboard/keyboard.h"
#include "platform/windows/pc.h"
#include "platform/windows/program_search.h"
#include "platform/windows/text.h"
#include "platform/windows/toolkit/toolkit.h"

namespace kestrova {
namespace {

Program this_executable() {
    const std::string file = windows::own_executable();
    return {.executable = file, .packaged = true, .resource_folder = parent_folder(file)};
}

/// The application with all that it stands on. However it ends, a running hot swap is finished first, and then the
/// application itself waits for the installer's launch.
class Host {
public:
    ~Host() {
        end_hot_swaps(app_);
        // Its callbacks refer to the application.
        keyboard_.reset();
    }

    void run() { start_block(app_, windows::own_arguments()); }

private:
    windows::Pc pc_;
    Machine machine_{pc_.registry, pc_.commands, pc_.system, pc_.environment, pc_.console};
    std::unique_ptr<ui::Toolkit> toolkit_ = windows::make_toolkit();
    std::unique_ptr<Keyboard> keyboard_ = windows::make_keyboard();
    Application app_{machine_, *toolkit_, keyboard_.get(), this_executable};
};

/// Unless our output is redirected, it goes to the console that we were started from, if there is one.
void borrow_console() {
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN) AttachConsole(ATTACH_PARENT_PROCESS);
}

int run_executable() {
    // We run elevated, often from a downloads folder, where anyone may have left a library.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    borrow_console();
    try {
        Host().run();
        return 0;
    } catch (const ExitRequest& request) {
        return request.status;
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, windows::widen(error.what()).c_str(), L"Kestrova Zuredader",
                    MB_ICONERROR | MB_SETFOREGROUND);
        return 1;
    }
}

}  // namespace
}  // namespace kestrova

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return kestrova::run_executable();
}
