#include "core/foundation/language.h"

#include "core/foundation/constants.h"
#include "core/foundation/settings.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

const char* system_language(Machine& machine) {
    try {
        return lower(machine.system.locale()).starts_with("zh") ? "zh-TW" : "en-US";
    } catch (const std::exception&) {
        return "en-US";
    }
}

}  // namespace

void init_app_lang(Application& app) {
    const std::string handed_over = app.machine.environment.get(language_variable).value_or("");
    if (is_language(handed_over)) {
        // Its line stands between the load's and the save's, whatever the load found.
        const auto announce = [&] {
            app.machine.console.print("偵測到首次啟動語言設定: " + handed_over + "，正在儲存...");
        };
        update_user_settings(
            app, [&](Json& settings) { settings["APP_LANG"] = handed_over; }, announce);
        app.APP_LANG.set(handed_over);
        app.machine.environment.unset(language_variable);
        return;
    }
    const Json saved = _load_user_settings(app)["APP_LANG"];
    const std::string code = saved.is_string() ? saved.get<std::string>() : "";
    app.APP_LANG.set(is_language(code) ? code : system_language(app.machine));
}

std::string t(const Application& app, std::string_view key) {
    return t(app.APP_LANG.get(), key);
}

}  // namespace kestrova
