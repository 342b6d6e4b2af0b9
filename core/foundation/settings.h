#pragma once

// The player's choices: one JSON object in `SETTINGS_FILE`. Each function prints its outcome and never throws for it.

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/foundation/application.h"
#include "platform/patience.h"

namespace kestrova {

/// Settings nested deeper than this are neither loaded nor saved.
inline constexpr int max_settings_depth = 100;

/// Throws std::invalid_argument for a value that lies deeper than that.
void check_settings_depth(int depth);

/// The line of a save that failed.
void print_save_failure(Application& app, const std::exception& error);

bool _ensure_settings_dir(Application& app);

Json _get_default_settings();

/// The reason of a save that rests on a load which could not read the file, or on hotkeys that it did not load.
inline constexpr const char* unread_settings_reason =
    "the settings file could not be read or loaded, so it is left as it is until it can be";

/// Reads the file, again and again for `settings_read_patience` while it is refused. Text that does not load is read
/// again after a pause while it changes, or while another program still has the file open for writing: a file that is
/// still being written at the end of the patience counts as unreadable. The same broken bytes as at the last load are
/// not waited for again. Takes no turn: the file is only ever replaced whole.
SettingsLoad load_settings(Application& app);

/// The settings of `load_settings`.
Json _load_user_settings(Application& app);

/// Replaces the file whole with `settings`, which rest on no load: the last save wins. The file is replaced in one
/// step, in the program's turn, so that a failure leaves the earlier settings whole. A file there that does not load,
/// and still does not a moment later, is first kept under the first free name of `broken_settings_copy`; one that
/// cannot be read, or not kept, fails the save and stays.
bool _save_user_settings(Application& app, const Json& settings);

/// Where the copy of the n-th broken settings file goes: `SETTINGS_FILE` + ".broken", then ".broken.2" and so on.
std::string broken_settings_copy(const std::string& settings_file, int n);

/// The file beside the settings through which the program's processes take turns to write them.
std::string settings_lock_file(const std::string& settings_file);

/// Loads, changes and saves in the program's turn, so that no change of another thread or process of the program is
/// lost. The save replaces the file only while it holds what the load read; when another program changed it in
/// between, the update loads again and applies `change` to what it finds, a few times. A load that could not read the
/// file saves nothing, and gives false. `loaded`, when given, is called once after the first load, whatever it found.
/// An error of `change` passes through, and nothing is saved.
bool update_user_settings(Application& app, const std::function<void(Json&)>& change,
                          const std::function<void()>& loaded = {});

/// One try of an update, in the program's turn: nothing when the file changed since its load, so that it loads again;
/// otherwise whether it saved.
using UpdateAttempt = std::function<std::optional<bool>()>;

/// The loop of every update: takes the program's turn and runs `attempt` until it answers, at most
/// `settings_update_attempts` times. Gives false, with the failed save's line, when the turn cannot be had or the file
/// kept changing.
bool update_in_turn(Application& app, const UpdateAttempt& attempt);

/// Saves settings that rest on `basis`, while the file still holds the bytes that it read. Nothing, and no line, when
/// another program changed the file since: the caller loads again. Otherwise whether it saved, with its line. Called
/// from an attempt of `update_in_turn`.
std::optional<bool> save_over_load(Application& app, const Json& settings, const SettingsLoad& basis);

/// What a window shows: the load that it rests on, what it showed at its opening, and the keys that are the player's
/// since: an earlier save of the view put them into the file, or the view tuned with them.
struct SettingsView {
    SettingsLoad load;
    Json shown = Json::object();
    std::set<std::string> own_keys;
};

/// Saves what a view holds now. Over a load that holds the file it is a whole save, and the last one wins. Over one
/// that did not, only the keys that differ from what the view showed at its opening, or that are its own, go into what
/// the file holds by then, and nothing is saved while it cannot be read.
bool replace_user_settings(Application& app, SettingsView& view, const Json& settings);

/// Deletes the file in the program's turn. A file that is not there counts as deleted.
bool delete_user_settings(Application& app);

/// The name of what a load found, as the modules tell it: "loaded", "missing", "unloadable" or "unreadable".
const char* found_name(SettingsLoad::Found found);

/// How many times an update loads again when another program changed the file between its load and its save.
inline constexpr int settings_update_attempts = 10;

/// The program's turn to write the file: see `SettingsStore::take_turn`. Makes the folder first. Nothing, with the
/// failed save's line, when it cannot be had. Every save, update and deletion of the file takes it; a thread that holds
/// it may take it again.
std::optional<SettingsStore::Turn> take_settings_turn(Application& app);

/// For a caller whose settings rest on no read of the file: prints the failed save's line and gives false.
bool refuse_unread_save(Application& app);

}  // namespace kestrova
