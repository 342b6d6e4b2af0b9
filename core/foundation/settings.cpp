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
    const auto held = [&file](const std::exception& error) {
        std::error_code ignored;
        return is_refusal(error) && !std::filesystem::is_directory(to_path(file), ignored);
    };
    return try_for(
        app.machine.system, settings_read_patience, [&] { return app.machine.system.read_shared(to_path(file)); },
        held);
}

/// What `read` gives, and while that is text that does not load, what it gives again after each pause, until two reads
/// find the same bytes: an editor or a sync tool that saves in place leaves the file empty or half written for a
/// moment. Bytes that did not load at the last such read are taken at once.
template <class Read>
std::optional<std::string> settled(Application& app, const Read& read) {
    System& system = app.machine.system;
    std::optional<std::string> bytes = read();
    const auto deadline = system.now() + settings_read_patience;
    while (bytes && !loads(*bytes) && bytes != app.unloadable_settings && system.now() < deadline) {
        system.pause_for_file(held_file_pause);
        std::optional<std::string> again = read();
        if (again == bytes) app.unloadable_settings = bytes;
        bytes = std::move(again);
    }
    return bytes;
}

/// Copies a file that would load as empty beside it, before a save replaces it, and gives the copy's name.
std::string keep_unloadable(Application& app, const std::string& file, const std::string& bytes) {
    const auto name = [&file](int n) { return broken_settings_copy(file, n); };
    return place_contents(app.machine.system, name, most_broken_copies, bytes);
}

enum class Commit { replaced, changed };

/// The one place where the file is replaced. Before each try of the rename the file is read again: with a `basis`, it
/// is replaced only while it holds the bytes that the basis read; without one, whatever it holds. A file there that
/// does not load is kept first, and the copy goes again when the file is not replaced after all, or loads by the time
/// it is. One that cannot be read throws: a save must not destroy what it never saw.
Commit commit_settings(Application& app, const std::string& text, const SettingsLoad* basis) {
    const std::string file = app.folders.get().SETTINGS_FILE;
    std::optional<std::string> copy;
    std::optional<std::string> copied;
    const auto drop_copy = [&] {
        std::error_code ignored;
        if (copy) std::filesystem::remove(to_path(*copy), ignored);
        copy.reset();
        copied.reset();
    };
    // Read while no other process writes the file: one that saves it in place holds it open, and is waited for.
    const auto read_held_still = [&] { return app.machine.system.read_held_still(to_path(file)); };
    const auto still_wanted = [&] {
        const std::optional<std::string> bytes = basis ? read_held_still() : settled(app, read_held_still);
        if (basis && bytes != basis->bytes) return false;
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
        if (!replace_contents_while(app.machine.system, file, text, still_wanted)) {
            drop_copy();
            return Commit::changed;
        }
    } catch (const std::exception&) {
        drop_copy();
        throw;
    }
    if (copy) app.machine.console.print("無法載入的設定檔案已保留為: " + *copy);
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

/// `commit_settings` with its lines: nothing when the file changed since `basis`, else whether it was saved.
std::optional<bool> save_on(Application& app, const Json& settings, const SettingsLoad* basis) {
    try {
        if (commit_settings(app, settings_text(settings), basis) == Commit::changed) return std::nullopt;
    } catch (const std::exception& error) {
        print_failure(app, "保存設定失敗: ", error);
        return false;
    }
    app.machine.console.print("設定已保存到: " + app.folders.get().SETTINGS_FILE);
    return true;
}

}  // namespace

void check_settings_depth(int depth) {
    if (depth > max_settings_depth) throw std::invalid_argument("the settings are nested too deeply");
}

void print_save_failure(Application& app, const std::exception& error) {
    print_failure(app, "保存設定失敗: ", error);
}

bool _ensure_settings_dir(Application& app) {
    const std::string folder = app.folders.get().SETTINGS_DIR;
    if (path_exists(folder)) return true;
    try {
        std::filesystem::create_directories(to_path(folder));
    } catch (const std::exception& error) {
        print_failure(app, "創建設定目錄失敗: ", error);
        return false;
    }
    app.machine.console.print("已創建設定目錄: " + folder);
    return true;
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
    const std::scoped_lock lock(app.settings_lock);
    _ensure_settings_dir(app);
    const std::string file = app.folders.get().SETTINGS_FILE;
    SettingsLoad load;
    try {
        load.bytes = settled(app, [&] { return read_settings_file(app, file); });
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
    const std::scoped_lock lock(app.settings_lock);
    if (!_ensure_settings_dir(app)) return false;
    // With no load to rest on, the file never counts as changed.
    return save_on(app, settings, nullptr).value_or(false);
}

std::string broken_settings_copy(const std::string& settings_file, int n) {
    return settings_file + ".broken" + (n > 1 ? "." + std::to_string(n) : "");
}

std::optional<bool> save_over_load(Application& app, const Json& settings, const SettingsLoad& basis) {
    const std::scoped_lock lock(app.settings_lock);
    return save_on(app, settings, &basis);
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
            return "unreadable";
    }
    return "unreadable";
}

bool update_user_settings(Application& app, const std::function<void(Json&)>& change,
                          const std::function<void()>& loaded) {
    const std::scoped_lock lock(app.settings_lock);
    for (int attempt = 1;; ++attempt) {
        SettingsLoad load = load_settings(app);
        if (attempt == 1 && loaded) loaded();
        if (load.found == SettingsLoad::Found::unreadable) return hold_back_unread_save(app);
        change(load.settings);
        if (const std::optional<bool> saved = save_over_load(app, load.settings, load)) return *saved;
        if (attempt == settings_update_attempts) return hold_back_changing_save(app);
    }
}

bool hold_back_changing_save(Application& app) {
    print_save_failure(app, std::runtime_error("the settings file kept changing while it was saved"));
    return false;
}

bool hold_back_unread_save(Application& app) {
    print_save_failure(app, std::runtime_error(unread_settings_reason));
    return false;
}

}  // namespace kestrova
