#include "core/foundation/settings.h"

#include <algorithm>

#include "core/foundation/constants.h"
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

/// The bytes of the file, read again while it is refused for `settings_read_patience`. Nothing when it is missing.
std::optional<std::string> read_settings_file(Machine& machine, const std::string& file) {
    return try_for(machine.system, settings_read_patience, [&] { return machine.system.read_shared(to_path(file)); });
}

/// Copies a file that would load as empty beside it, before a save replaces it. One that cannot be read throws: what it
/// holds cannot be kept, and a save must not destroy what it never saw.
void keep_unloadable(Application& app, const std::string& file) {
    const std::optional<std::string> bytes = read_settings_file(app.machine, file);
    if (!bytes || loads(*bytes)) return;
    const auto name = [&file](int n) { return broken_settings_copy(file, n); };
    const std::string kept = place_contents(app.machine.system, name, most_broken_copies, *bytes);
    app.machine.console.print("無法載入的設定檔案已保留為: " + kept);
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

StoredSettings load_stored_settings(Application& app) {
    const std::scoped_lock lock(app.settings_lock);
    _ensure_settings_dir(app);
    const std::string file = app.folders.get().SETTINGS_FILE;
    SettingsFile failed = SettingsFile::unreadable;
    const auto read = [&]() -> StoredSettings {
        failed = SettingsFile::unreadable;
        const std::optional<std::string> bytes = app.machine.system.read_shared(to_path(file));
        if (!bytes) {
            app.machine.console.print("設定檔案不存在，將使用預設值: " + file);
            return {};
        }
        failed = SettingsFile::unloadable;
        StoredSettings stored{.settings = parse_settings(*bytes), .found = SettingsFile::loaded};
        app.machine.console.print("已載入設定檔案: " + file);
        return stored;
    };
    try {
        return try_for(app.machine.system, settings_read_patience, read);
    } catch (const std::exception& error) {
        print_failure(app, "載入設定失敗: ", error);
        return {.found = failed};
    }
}

Json _load_user_settings(Application& app) {
    return load_stored_settings(app).settings;
}

bool _save_user_settings(Application& app, const Json& settings) {
    const std::scoped_lock lock(app.settings_lock);
    if (!_ensure_settings_dir(app)) return false;
    const std::string file = app.folders.get().SETTINGS_FILE;
    try {
        const std::string text = settings_text(settings);
        keep_unloadable(app, file);
        replace_contents(app.machine.system, file, text);
    } catch (const std::exception& error) {
        print_save_failure(app, error);
        return false;
    }
    app.machine.console.print("設定已保存到: " + file);
    return true;
}

bool save_loaded_settings(Application& app, SettingsFile loaded, const Json& settings) {
    if (loaded != SettingsFile::unreadable) return _save_user_settings(app, settings);
    print_save_failure(app, std::runtime_error(unread_settings_reason));
    return false;
}

std::string broken_settings_copy(const std::string& settings_file, int n) {
    return settings_file + ".broken" + (n > 1 ? "." + std::to_string(n) : "");
}

bool update_user_settings(Application& app, const std::function<void(Json&)>& change) {
    const std::scoped_lock lock(app.settings_lock);
    StoredSettings stored = load_stored_settings(app);
    if (stored.found == SettingsFile::unreadable) return save_loaded_settings(app, stored.found, stored.settings);
    change(stored.settings);
    return _save_user_settings(app, stored.settings);
}

}  // namespace kestrova
