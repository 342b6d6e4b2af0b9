#include "core/foundation/settings.h"

#include <algorithm>

#include "core/foundation/constants.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/patience.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

void check_nesting(const Json& value, int depth) {
    check_settings_depth(depth);
    if (!value.is_structured()) return;
    for (const Json& member : value) {
        check_nesting(member, depth + 1);
    }
}

void check_is_object(const Json& settings) {
    if (!settings.is_object()) throw std::invalid_argument("the settings are not a JSON object");
}

Json parse_settings(const std::string& text) {
    // The parser takes a NUL byte for the end of its input, and would load what stands before it as the whole file.
    if (text.find('\0') != std::string::npos) throw std::invalid_argument("the settings file holds a NUL byte");
    // It would also pass over a byte order mark, which is no blank.
    if (text.starts_with("\xEF\xBB\xBF"))
        throw std::invalid_argument("the settings file begins with a byte order mark");
    Json settings = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
        check_settings_depth(depth);
        return true;
    });
    check_is_object(settings);
    return settings;
}

bool loads(const std::string& bytes) {
    try {
        parse_settings(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Copies beyond this many broken files are not made, and the save fails.
constexpr int most_broken_copies = 1000;

/// The bytes of the file, read again while it is refused for `settings_read_patience`. Nothing when it is missing. A
/// folder in its place, or a name that no file can have, is no refusal that ends.
std::optional<std::string> read_settings_file(Application& app, const std::string& file) {
    const auto held = [&file](const std::exception& error) { return is_refusal(error) && !is_folder(file); };
    return try_for(
        app.machine.system, settings_read_patience, [&] { return app.machine.system.read_shared(file); }, held);
}

/// Whether a read that shares no writing is refused: another program has the file open for writing, as an editor or a
/// sync tool that saves in place, or holds it otherwise.
bool written_or_refused(Application& app, const std::string& file) {
    try {
        app.machine.system.read_unless_being_written(file);
        return false;
    } catch (const std::exception& error) {
        return is_refusal(error);
    }
}

/// What a load throws for a file that another program was still writing at the end of its patience.
class StillBeingWritten : public std::runtime_error {
public:
    StillBeingWritten() : std::runtime_error("another program is still writing the settings file") {}
};

/// What `read` gives, and while that is text that does not load, what it gives again after each pause, until two reads
/// find the same bytes while no other program has the file open for writing: one that saves in place leaves the file
/// empty or half written for a while. A file that is still being written at the end of `settings_read_patience` cannot
/// be read yet, which throws StillBeingWritten; one that kept changing gives its last bytes. Bytes that did not load at
/// the last such read are taken at once.
template <class Read>
std::optional<std::string> settled(Application& app, const std::string& file, const Read& read) {
    System& system = app.machine.system;
    BrokenSettingsBytes& broken = app.broken_settings;
    std::optional<std::string> bytes = read();
    const auto deadline = system.now() + settings_read_patience;
    // Broken bytes seen before are taken at once, unless another program is writing them again, as an editor that
    // empties the file to save it in place.
    const auto known_broken = [&] { return bytes == broken.get() && !written_or_refused(app, file); };
    while (bytes && !loads(*bytes) && !known_broken()) {
        if (system.now() >= deadline) {
            if (written_or_refused(app, file)) throw StillBeingWritten();
            // A writer that finished since the last read has written all its bytes by now.
            bytes = read();
            break;
        }
        system.pause_for_file(held_file_pause);
        // Asked before the read, not after it: a writer that finishes in between has then written all its bytes.
        const bool written = written_or_refused(app, file);
        std::optional<std::string> again = read();
        if (again == bytes && !written && !written_or_refused(app, file)) {
            broken.remember(bytes);
            break;
        }
        bytes = std::move(again);
    }
    return bytes;
}

/// A copy of a broken file that a save made, or found made already.
struct BrokenCopy {
    std::string name;
    /// Whether this save made it, so that it goes again when the save does not replace the file after all.
    bool made = false;
};

/// Copies a file that would load as empty beside it, before a save replaces it. A copy that holds the same bytes
/// already, as one that a save killed before its rename left, is taken as it is.
BrokenCopy keep_unloadable(Application& app, const std::string& file, const std::string& bytes) {
    const auto name = [&file](int n) { return broken_settings_copy(file, n); };
    for (int n = 1; n <= most_broken_copies && path_exists(name(n)); ++n) {
        try {
            if (is_file(name(n)) && read_file(name(n)) == bytes) return {.name = name(n)};
        } catch (const std::exception&) {
            // One that cannot be read is no copy of these bytes.
        }
    }
    return {.name = place_contents(app.machine.system, name, most_broken_copies, bytes), .made = true};
}

enum class Commit { replaced, changed_since_load };

/// The one place where the file is replaced, in a writer's turn. Before each try of the rename the file is read again:
/// with a `basis`, it is replaced only while it holds those bytes; without one, whatever it holds. A file there that
/// does not load is kept first, and a copy made here goes again when the file is not replaced after all, or loads by
/// the time it is. One that cannot be read throws: a save must not destroy what it never saw.
Commit commit_settings(Application& app, const SettingsTurns::Turn& /*turn*/, const std::string& text,
                       const std::optional<std::optional<std::string>>& basis) {
    const std::string file = app.folders.get().SETTINGS_FILE;
    // Copies of broken files that a killed save left half made.
    remove_abandoned_siblings(app.machine.system, broken_settings_copy(file, 1));
    std::optional<BrokenCopy> copy;
    std::optional<std::string> copied;
    const auto drop_copy = [&] {
        std::error_code ignored;
        if (copy && copy->made) remove_path(copy->name, ignored);
        copy.reset();
        copied.reset();
    };
    // Read while no other program writes the file: one that saves it in place holds it open, and is waited for.
    // Bytes that load, and that this save may replace as they are, need no look for their writer.
    const auto replaceable = [&](const auto& bytes) {
        return (!basis || bytes == *basis) && (!bytes || loads(*bytes));
    };
    const auto read_unwritten = [&] { return app.machine.system.read_unless_being_written(file, replaceable); };
    // Whether the file holds what the rename may replace. On the way, what it holds is kept when it does not load.
    const auto holds_what_may_be_replaced = [&] {
        const std::optional<std::string> bytes = basis ? read_unwritten() : settled(app, file, read_unwritten);
        if (basis && bytes != *basis) return false;
        if (!bytes || loads(*bytes)) {
            drop_copy();
        } else if (bytes != copied) {
            drop_copy();
            copy = keep_unloadable(app, file, *bytes);
            copied = bytes;
        }
        return true;
    };
    try {
        if (!replace_contents_while(app.machine.system, file, text, holds_what_may_be_replaced)) {
            drop_copy();
            return Commit::changed_since_load;
        }
    } catch (const std::exception&) {
        drop_copy();
        throw;
    }
    if (copy) app.machine.console.print("無法載入的設定檔案已保留為: " + copy->name);
    return Commit::replaced;
}

std::string settings_text(const Json& settings) {
    check_is_object(settings);
    check_nesting(settings, 0);
    return replace_all(settings.dump(2), "\n", "\r\n");
}

/// An error's text may quote the bytes of a broken file.
void print_failure(Application& app, const std::string& prefix, const std::exception& error) {
    std::string text = error.what();
    const auto beyond_ascii = [](char c) { return (c & 0x80) != 0; };
    if (!is_valid_utf8(text)) std::ranges::replace_if(text, beyond_ascii, '?');
    app.machine.console.print(prefix + text);
}

/// Makes the folder where it is missing, and says so. A failure's text is left to the caller.
std::optional<std::string> make_settings_dir(Application& app) {
    const std::string folder = app.folders.get().SETTINGS_DIR;
    if (path_exists(folder)) return std::nullopt;
    try {
        create_folders(folder);
    } catch (const std::exception& error) {
        return error.what();
    }
    app.machine.console.print("已創建設定目錄: " + folder);
    return std::nullopt;
}

}  // namespace

void check_settings_depth(int depth) {
    if (depth > max_settings_depth) throw std::invalid_argument("the settings are nested too deeply");
}

void print_save_failure(Application& app, const std::exception& error) {
    print_failure(app, "保存設定失敗: ", error);
}

bool _ensure_settings_dir(Application& app) {
    const std::optional<std::string> failure = make_settings_dir(app);
    if (failure) print_failure(app, "創建設定目錄失敗: ", std::runtime_error(*failure));
    return !failure;
}

Json _get_default_settings() {
    return {
        {"-TCP_NODELAY-", false},
        {"-TCP_ACK_FREQ-", false},
        {"-PING_OPTIMIZATIONS-", false},
        {"-THROTTLING-", false},
        {"-QOS_SCHEDULER-", false},
        {"-QOS_APP-", "javaw.exe"},
        {"-QOS_DSCP-", "46"},
        {"-AUTO_TUNING-", false},
        {"-ECN-", false},
        {"-TIMESTAMPS-", false},
        {"-CHIMNEY-", false},
        {"-SCALING-", false},
        {"-MEDIA_SENSING-", false},
        {"-RSS-", false},
        {"-RSC-", false},
        {"-SYSTEM_RESPONSIVENESS-", false},
        {"-GAME_PRIORITY-", false},
        {"-MINECRAFT_KB_DELAY-", false},
        {"-EXTREME_DELAY-", false},
        {"-MAX_CONN-", "65534"},
        {"-INITIAL_RTO-", "25"},
        {"-TIMER_RESOLUTION-", false},
        {"-DELIVERY_OPTIMIZATION-", false},
        {"-BACKGROUND_APPS-", false},
        {"-POWER_PLAN-", false},
        {"-EXTREME_LOW_LAT-", false},
        {"-NETBIOS-", false},
        {"-LSO-", false},
        {"-INTERRUPT_MODERATION-", false},
        {"-TCP_CHECKSUM_OFFLOAD-", false},
        {"-UDP_CHECKSUM_OFFLOAD-", false},
        {"-DNS_CACHE_OPTIMIZATION-", false},
        {"-NETWORK_BUFFER_OPTIMIZATION-", false},
        {"-TCP_CONNECTION_OPTIMIZATION-", false},
        {"-FAST_OPEN-", false},
        {"-NONSACK_RTT-", false},
        {"-MAX_SYN_RETRANS-", "2"},
        {"-MAX_SYNRETX_VAL-", "2"},
        {"-TCP_MAX_DUP_ACKS-", "2"},
        {"-TCP_TIMEWAIT_DELAY-", "30"},
        {"-AUTO_KICK-", true},
        {"-PING_TARGET-", public_game_server},
        {"-INTERFACE-", ""},
        {"-INTERFACE_GUID-", ""},
        {"-BACKGROUND_COLOR-", "#01143B"},
        {"-SLIDER_DELAY-", 50},
        {"-SLIDER_HITREG-", 50},
        {"hotkeys", Json::object()},
    };
}

SettingsLoad load_settings(Application& app) {
    _ensure_settings_dir(app);
    const std::string file = app.folders.get().SETTINGS_FILE;
    SettingsLoad load;
    try {
        load.bytes = settled(app, file, [&] { return read_settings_file(app, file); });
    } catch (const StillBeingWritten& error) {
        print_failure(app, "載入設定失敗: ", error);
        return {.found = SettingsLoad::Found::still_being_written};
    } catch (const std::exception& error) {
        print_failure(app, "載入設定失敗: ", error);
        return {.found = SettingsLoad::Found::unreadable};
    }
    if (!load.bytes) {
        app.machine.console.print("設定檔案不存在，將使用預設值: " + file);
        return load;
    }
    try {
        load.settings = parse_settings(*load.bytes);
    } catch (const std::exception& error) {
        print_failure(app, "載入設定失敗: ", error);
        load.found = SettingsLoad::Found::unloadable;
        return load;
    }
    load.found = SettingsLoad::Found::loaded;
    app.machine.console.print("已載入設定檔案: " + file);
    return load;
}

Json _load_user_settings(Application& app) {
    return load_settings(app).settings;
}

bool _save_user_settings(Application& app, const Json& settings) {
    SettingsTransaction transaction(app);
    transaction.replace(settings, SettingsTransaction::Expected::anything);
    // With no load to rest on, the file never counts as changed.
    return transaction.commit().value_or(false);
}

std::string broken_settings_copy(const std::string& settings_file, int n) {
    return settings_file + ".broken" + (n > 1 ? "." + std::to_string(n) : "");
}

std::string settings_lock_file(const std::string& settings_file) {
    return settings_file + ".lock";
}

const char* found_name(SettingsLoad::Found found) {
    switch (found) {
        case SettingsLoad::Found::loaded:
            return "loaded";
        case SettingsLoad::Found::missing:
            return "missing";
        case SettingsLoad::Found::unloadable:
            return "unloadable";
        case SettingsLoad::Found::unreadable:
        case SettingsLoad::Found::still_being_written:
            return "unreadable";
    }
    return "unreadable";
}

SettingsTransaction::SettingsTransaction(Application& app) : app_(app) {
    // The lock stands beside the file, in the folder.
    if (const std::optional<std::string> failure = make_settings_dir(app)) {
        folder_failure_ = *failure;
        return;
    }
    const std::string folder = app.folders.get().SETTINGS_DIR;
    if (!is_folder(folder)) {
        turn_failure_ = "the settings folder is not a folder: " + folder;
        return;
    }
    try {
        const std::string lock = settings_lock_file(app.folders.get().SETTINGS_FILE);
        if (std::optional<SettingsTurns::Turn> turn = app.settings_turns.take(app.machine.system, lock, turn_failure_))
            turn_.emplace(std::move(*turn));
    } catch (const std::exception& failure) {
        turn_failure_ = failure.what();
    }
}

SettingsLoad SettingsTransaction::load() {
    SettingsLoad load = load_settings(app_);
    loaded_bytes_ = load.bytes;
    return load;
}

void SettingsTransaction::replace(Json settings, Expected expected) {
    settings_ = std::move(settings);
    expected_ = expected;
}

bool SettingsTransaction::fail_without_turn() {
    if (!folder_failure_.empty()) {
        print_failure(app_, "創建設定目錄失敗: ", std::runtime_error(folder_failure_));
    } else {
        print_save_failure(app_, std::runtime_error(turn_failure_));
    }
    return false;
}

std::optional<bool> SettingsTransaction::commit() {
    if (!turn_) return fail_without_turn();
    std::optional<std::optional<std::string>> basis;
    if (expected_ == Expected::the_loaded_bytes) basis = loaded_bytes_;
    try {
        if (commit_settings(app_, *turn_, settings_text(settings_), basis) == Commit::changed_since_load)
            return std::nullopt;
    } catch (const std::exception& error) {
        abort();
        print_save_failure(app_, error);
        return false;
    }
    abort();
    app_.machine.console.print("設定已保存到: " + app_.folders.get().SETTINGS_FILE);
    return true;
}

bool SettingsTransaction::remove() {
    if (!turn_) return fail_without_turn();
    const std::string file = app_.folders.get().SETTINGS_FILE;
    std::error_code error;
    const bool removed = remove_path(file, error) || !path_exists(file);
    abort();
    return removed;
}

bool update_user_settings(Application& app, const std::function<void(Json&)>& change,
                          const std::function<void()>& loaded) {
    SettingsTransaction transaction(app);
    for (int tries = 0; tries < settings_update_attempts; ++tries) {
        SettingsLoad load = transaction.load();
        if (tries == 0 && loaded) loaded();
        if (!load.was_read()) return refuse_unread_save(app);
        change(load.settings);
        transaction.replace(std::move(load.settings), SettingsTransaction::Expected::the_loaded_bytes);
        if (const std::optional<bool> saved = transaction.commit()) return *saved;
    }
    print_save_failure(app, std::runtime_error("the settings file kept changing while it was saved"));
    return false;
}

bool update_user_settings_over(Application& app, const SettingsLoad& basis, const std::function<void(Json&)>& change) {
    if (!basis.holds_the_file()) return refuse_unread_save(app);
    return update_user_settings(app, change);
}

void change_settings_over(const SettingsLoad& basis, Json& settings, const std::function<void(Json&)>& change) {
    if (basis.holds_the_file()) change(settings);
}

bool replace_user_settings(Application& app, SettingsView& view, const Json& settings) {
    if (view.load.holds_the_file()) return _save_user_settings(app, settings);
    Json changed = Json::object();
    for (const auto& [key, value] : settings.items()) {
        if (view.own_keys.contains(key) || !view.shown.contains(key) || view.shown[key] != value) {
            changed[key] = value;
            view.own_keys.insert(key);
        }
    }
    if (changed.empty()) return true;
    return update_user_settings(app, [&](Json& stored) { stored.update(changed); });
}

bool delete_user_settings(Application& app) {
    if (!path_exists(app.folders.get().SETTINGS_FILE)) return true;
    return SettingsTransaction(app).remove();
}

bool refuse_unread_save(Application& app) {
    print_save_failure(app, std::runtime_error(unread_settings_reason));
    return false;
}

}  // namespace kestrova
