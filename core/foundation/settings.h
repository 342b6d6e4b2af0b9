#pragma once

// The player's choices: one JSON object in `SETTINGS_FILE`. Each function prints its outcome and never throws for it.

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

/// Always an object: an empty one when the file is missing, unreadable or holds anything else.
Json _load_user_settings(Application& app);

/// Replaces the file in one step, so that a failure leaves the earlier settings whole. A file there that does not load
/// is first kept as `SETTINGS_FILE` + ".broken"; one that cannot be read, or not kept, fails the save and stays.
bool _save_user_settings(Application& app, const Json& settings);

/// Loads, changes and saves under one lock, so that no other thread's change is lost. An error of `change` passes
/// through, and nothing is saved.
bool update_user_settings(Application& app, const std::function<void(Json&)>& change);

}  // namespace kestrova
