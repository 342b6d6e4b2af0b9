#include "core/desktop/hotkey_setting.h"

namespace kestrova {

Json load_hotkey_config(Application& app) {
    SettingsLoad loaded = load_settings(app);
    Json settings = loaded.settings;
    app.hotkeys_load.set(std::move(loaded));
    const Json stored = settings.value("hotkeys", Json());
    HotkeyConfig config;
    if (stored.is_object()) {
        for (const auto& [action_id, key_combo] : stored.items()) {
            if (key_combo.is_string()) config.emplace_back(action_id, key_combo.get<std::string>());
        }
    }
    app.HOTKEY_CONFIG.set(std::move(config));
    return settings;
}

void put_hotkey_config(const Application& app, Json& settings) {
    Json& stored = settings["hotkeys"] = Json::object();
    for (const auto& [action_id, key_combo] : app.HOTKEY_CONFIG.get()) {
        stored[action_id] = key_combo;
    }
}

}  // namespace kestrova
