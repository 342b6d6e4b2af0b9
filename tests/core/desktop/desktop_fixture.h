#pragma once

#include <string_view>

#include "core/desktop/main_window.h"
#include "core/foundation/keys.h"
#include "core/foundation/language.h"
#include "core/foundation/settings.h"
#include "core/installer/installer_mode.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"
#include "tests/support/fixtures.h"

namespace kestrova {

using simulated::click;
using simulated::close_window;
using simulated::enter;
using simulated::Screen;
using namespace std::string_literals;
using namespace testing;

/// The installed program, with a script for its player.
class DesktopTest : public ApplicationTest {
protected:
    DesktopTest() { pc.environment.set(mode_variable, normal_mode); }

    /// Runs the program until the script is used up, and every window is closed.
    void play(std::deque<simulated::Toolkit::Action> script = {}) {
        toolkit.script = std::move(script);
        main(app);
        EXPECT_THAT(toolkit.script, IsEmpty());
    }

    const Screen& last_screen() const { return *toolkit.screens.back(); }
    const std::string& output() const { return toolkit.screens.front()->text("-OUTPUT-"); }

    /// The texts of each pop-up so far, joined by " | ".
    std::vector<std::string> popups() const {
        std::vector<std::string> shown;
        for (const ui::Popup& popup : toolkit.popups) {
            shown.push_back(join(popup.texts, " | "));
        }
        return shown;
    }

    std::string settings_file() const { return app.folders.get().SETTINGS_FILE; }
    void store(const Json& settings) { ASSERT_TRUE(_save_user_settings(app, settings)); }
    Json stored() const { return Json::parse(read_file(settings_file())); }

    std::optional<RegistryValue> interface_value(std::string_view name) const {
        return pc.registry.value(keys::tcpip_interface(guid), name);
    }
};

/// The name of a pop-up's kind, as the fixtures give it.
inline std::string_view popup_kind_name(ui::Popup::Kind kind) {
    switch (kind) {
        case ui::Popup::Kind::message:
            return "message";
        case ui::Popup::Kind::error:
            return "error";
        case ui::Popup::Kind::scrolled:
            return "scrolled";
        case ui::Popup::Kind::yes_no:
            return "yes_no";
        case ui::Popup::Kind::auto_close:
            return "auto_close";
    }
    return "?";
}

}  // namespace kestrova
