#pragma once

// The player's choices: one JSON object in `SETTINGS_FILE`. Each function prints its outcome and never throws for it.

#include <chrono>
#include <functional>

#include <nlohmann/json.hpp>

#include "core/foundation/application.h"

namespace kestrova {

using Json = nlohmann::ordered_json;

/// Settings nested deeper than this are neither loaded nor saved.
inline constexpr int max_settings_depth = 100;

/// Throws std::invalid_argument for a value that lies deeper than that.
void check_settings_depth(int depth);

/// The line of a save that failed.
void print_save_failure(Application& app, const std::exception& error);

bool _ensure_settings_dir(Application& app);

Json _get_default_settings();

/// How long a settings file that is refused, or that does not load, is read again before a load gives up: another
/// process's rename or an editor's save is over by then. A missing file is not read again.
inline constexpr std::chrono::milliseconds settings_read_patience{500};

/// What a load found.
enum class SettingsFile {
    loaded,
    missing,
    /// There and read, but no JSON object: a save keeps a copy of it before replacing it.
    unloadable,
    /// There, but refused, not a file or not readable: no save that rests on this load replaces it.
    unreadable,
};

struct StoredSettings {
    /// Always an object; an empty one unless the file loaded.
    Json settings = Json::object();
    SettingsFile found = SettingsFile::missing;
};

/// The line of a save that a load which could not read the file holds back.
inline constexpr const char* unread_settings_reason =
    "the settings file could not be read, so it is left as it is until it can be";

/// Reads the file, again and again for `settings_read_patience` while it is refused or does not load.
StoredSettings load_stored_settings(Application& app);

/// The settings of `load_stored_settings`.
Json _load_user_settings(Application& app);

/// Replaces the file in one step, so that a failure leaves the earlier settings whole. A file there that does not load
/// is first kept under the first free name of `broken_settings_copy`; one that cannot be read, or not kept, fails the
/// save and stays.
bool _save_user_settings(Application& app, const Json& settings);

/// `_save_user_settings` for settings that rest on a load that found `loaded`. After a load that could not read the
/// file the save fails, with its line, so that what the player stored is not replaced by what was never read.
bool save_loaded_settings(Application& app, SettingsFile loaded, const Json& settings);

/// Where the copy of the n-th broken settings file goes: `SETTINGS_FILE` + ".broken", then ".broken.2" and so on.
std::string broken_settings_copy(const std::string& settings_file, int n);

/// Loads, changes and saves under one lock, so that no other thread's change is lost. A load that could not read the
/// file saves nothing, and gives false. An error of `change` passes through, and nothing is saved.
bool update_user_settings(Application& app, const std::function<void(Json&)>& change);

}  // namespace kestrova
