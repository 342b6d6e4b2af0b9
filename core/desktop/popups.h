#pragma once

// The kinds of pop-up that the desktop program shows. All but the notice wait for the player.

#include <string>
#include <utility>
#include <vector>

#include "core/foundation/application.h"

namespace kestrova::desktop {

inline void popup(Application& app, std::vector<std::string> texts, std::string title = {}) {
    app.toolkit.popup({.texts = std::move(texts), .title = std::move(title)});
}

inline void popup_error(Application& app, std::vector<std::string> texts) {
    app.toolkit.popup({.kind = ui::Popup::Kind::error, .texts = std::move(texts)});
}

inline void popup_scrolled(Application& app, std::vector<std::string> texts, ui::Size size = {80, 10}) {
    app.toolkit.popup({.kind = ui::Popup::Kind::scrolled, .texts = std::move(texts), .size = size});
}

inline bool popup_yes_no(Application& app, std::vector<std::string> texts) {
    return app.toolkit.popup({.kind = ui::Popup::Kind::yes_no, .texts = std::move(texts)});
}

/// Announces work that starts at once.
inline void popup_notice(Application& app, std::vector<std::string> texts) {
    app.toolkit.popup({.kind = ui::Popup::Kind::auto_close,
                       .texts = std::move(texts),
                       .auto_close_duration = std::chrono::seconds(2),
                       .non_blocking = true});
}

}  // namespace kestrova::desktop
