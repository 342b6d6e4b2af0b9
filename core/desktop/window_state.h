#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/foundation/result.h"
#include "core/foundation/settings.h"
#include "core/tuning/adapter/identity.h"

namespace kestrova::desktop {

/// One main window from its opening to its closing, with what its handlers share.
struct WindowState {
    Application& app;
    const NetworkInterfaces& interfaces;
    /// The defaults, overlaid by the settings file and by the handlers' changes.
    Json current_settings;
    /// The load that the window rests on, and what it showed at its opening. Where the load did not hold the file, the
    /// window shows the defaults, and its saves record only what the player changed in it into what the file then
    /// holds.
    SettingsView view;
    ui::Color MAIN_BG_COLOR;
    std::unique_ptr<ui::Window> window;
    /// The latest known value of each element. It is stored when the window closes, and carried into the next one.
    ui::Values values;
    std::string selected_interface_name;
    std::optional<std::string> selected_guid;
    /// Set by a handler to have the window closed and built anew.
    bool rebuild = false;
};

void select_interface(WindowState& state, std::string name);

void show_output(WindowState& state, std::string text);

// These need a selected adapter.

void make_hot_swap_target(WindowState& state);
void show_status(WindowState& state);
/// The apply-now refresh, with the kick if its box is ticked.
ResultPair refresh_adapter(WindowState& state);
/// Runs the refresh, and shows the report with the refresh's log below it.
void refresh_and_show_status(WindowState& state);

/// Saves what the window holds through its view: see `replace_user_settings`.
bool save_window_settings(WindowState& state, const Json& settings);

/// Saves `current_settings` with this profile as the active one; the report names it from then on. A window whose load
/// did not hold the file records with it the adapter that it tuned.
void save_active_profile(WindowState& state, std::string_view profile);

}  // namespace kestrova::desktop
