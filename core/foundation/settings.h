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
/// still being written at the end of the patience is found so, and saves nothing. The same broken bytes as at the last
/// load are not waited for again. Takes no turn: the file is only ever replaced whole.
SettingsLoad load_settings(Application& app);

/// The settings of `load_settings`.
Json _load_user_settings(Application& app);

/// Replaces the file whole with `settings`, which rest on no load: the last save wins. The file is replaced in one
/// step, in the program's turn, so that a failure leaves the earlier settings whole. A file there that does not load,
/// and still does not a moment later, is first kept under the first free name of `broken_settings_copy`, unless such a
/// copy holds its bytes already; one that cannot be read, or not kept, fails the save and stays.
bool _save_user_settings(Application& app, const Json& settings);

/// Where the copy of the n-th broken settings file goes: `SETTINGS_FILE` + ".broken", then ".broken.2" and so on.
std::string broken_settings_copy(const std::string& settings_file, int n);

/// The file beside the settings through which the program's processes take turns to write them.
std::string settings_lock_file(const std::string& settings_file);

/// One writer's change of the file, as a ref is changed in a transaction: it begins by taking the program's turn, once,
/// after making the folder; then it loads, names what replaces the file and what the file must hold for that, and
/// commits. It aborts, freeing the turn, when it ends before. Only a transaction that holds the turn can commit; one
/// that could not take it commits nothing, and says why in the failed save's line.
class SettingsTransaction {
public:
    /// What a replace expects the file to hold at the commit.
    enum class Expected { the_loaded_bytes, anything };

    explicit SettingsTransaction(Application& app);
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;
    ~SettingsTransaction() = default;

    /// `load_settings`, which a replace that expects the loaded bytes rests on. Takes no turn of its own.
    SettingsLoad load();
    void replace(Json settings, Expected expected);
    /// Replaces the file, with its lines. Nothing, and no line, when the file no longer holds what the last load read:
    /// the transaction may load and replace again. Otherwise whether it saved; the transaction is then over.
    std::optional<bool> commit();
    /// Deletes the file in the turn. A file that is not there counts as deleted.
    bool remove();
    /// Frees the turn before the transaction ends.
    void abort() { turn_.reset(); }

private:
    /// The failed save's line of a transaction without its turn: false.
    bool fail_without_turn();

    Application& app_;
    std::optional<SettingsTurns::Turn> turn_;
    /// Why there is no turn: the folder that could not be made, or what the turn's wait gave.
    std::string folder_failure_;
    std::string turn_failure_;
    std::optional<std::string> loaded_bytes_;
    Json settings_ = Json::object();
    Expected expected_ = Expected::anything;
};

/// Loads, changes and saves in one transaction, so that no change of another thread or process of the program is lost.
/// The save replaces the file only while it holds what the load read; when another program changed it in between, the
/// update loads again and applies `change` to what it finds, up to `settings_update_attempts` loads. A load that could
/// not read the file saves nothing, and gives false. `loaded`, when given, is called once after the first load,
/// whatever it found. An error of `change` passes through, and nothing is saved.
bool update_user_settings(Application& app, const std::function<void(Json&)>& change,
                          const std::function<void()>& loaded = {});

/// As `update_user_settings`, for a change that holds what `basis` loaded, as bindings read at some time: where that
/// load did not hold the file, nothing is saved, with the failed save's line.
bool update_user_settings_over(Application& app, const SettingsLoad& basis, const std::function<void(Json&)>& change);

/// Applies `change` to settings that a window holds, where `basis` held the file: what rests on no read of it does not
/// replace what the window read there.
void change_settings_over(const SettingsLoad& basis, Json& settings, const std::function<void(Json&)>& change);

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

/// Deletes the file in a transaction of its own. A file that is not there counts as deleted, and makes no folder.
bool delete_user_settings(Application& app);

/// The name of what a load found, as the modules tell it: "loaded", "missing", "unloadable" or "unreadable", which
/// covers a file still being written too.
const char* found_name(SettingsLoad::Found found);

/// How many times an update loads the file, at most, while another program changes it between the update's load and
/// its save.
inline constexpr int settings_update_attempts = 10;

/// For a caller whose settings rest on no read of the file: prints the failed save's line and gives false.
bool refuse_unread_save(Application& app);

}  // namespace kestrova
