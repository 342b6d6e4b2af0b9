// The module's constants, and the globals that it shares with the engine.

#include "core/foundation/constants.h"
#include "core/foundation/settings.h"
#include "core/foundation/texts.h"
#include "core/python/host.h"

namespace kestrova::python {
namespace {

py::dict text_table() {
    py::dict table;
    for (const auto& [language, own_name] : LANGUAGES) {
        py::dict entries;
        for (const TextEntry& entry : I18N) {
            entries[to_str(entry.key)] = to_str(t(language, entry.key));
        }
        table[to_str(language)] = entries;
    }
    return table;
}

void bind_constants(py::handle module) {
    const Named constants[] = {
        {"FONT_UI", FONT_UI},
        {"BTN_COLORS", to_dict(BTN_COLORS)},
        {"INSTALL_BG", INSTALL_BG},
        {"INSTALL_INPUT_BG", INSTALL_INPUT_BG},
        {"INSTALL_TEXT", INSTALL_TEXT},
        {"INSTALL_BUTTON_BG", INSTALL_BUTTON_BG},
        {"INSTALL_BUTTON_TEXT", INSTALL_BUTTON_TEXT},
        {"INSTALL_ACCENT", INSTALL_ACCENT},
        {"INSTALL_CANCEL_BG", INSTALL_CANCEL_BG},
        {"FR_PRIVATE", FR_PRIVATE},
        {"FR_NOT_ENUM", FR_NOT_ENUM},
        {"I18N", text_table()},
        {"LANGUAGES", to_dict(LANGUAGES)},
        {"DEFAULT_LANGUAGE", DEFAULT_LANGUAGE},
        {"CSIDL_COMMON_DESKTOPDIRECTORY", CSIDL_COMMON_DESKTOPDIRECTORY},
        {"CSIDL_COMMON_PROGRAMS", CSIDL_COMMON_PROGRAMS},
        // How deep the settings may be nested; the backend refuses deeper bodies before any work.
        {"_MAX_SETTINGS_DEPTH", max_settings_depth},
    };
    for (const auto& [name, value] : constants) {
        module.attr(name) = value;
    }
}

template <class T>
const Rule<std::optional<T>> integer_or_none{[](py::handle value, const char* name) -> std::optional<T> {
    if (value.is_none()) return std::nullopt;
    return narrowed<T>(small_integer.take(value, name));
}};

/// Globals whose one copy lies in the engine. They are properties of a class that the module has to itself.
class LiveGlobals {
public:
    explicit LiveGlobals(py::handle module) : module_(module) {
        const py::type module_type = py::type::of(module);
        module.attr("__class__") = call(py::type::of(module_type), "module", py::make_tuple(module_type),
                                        given_keywords({{"__module__", "core"}}));
    }

    void add(const char* name, const std::function<py::object()>& get, const std::function<void(py::handle)>& set) {
        // A property comes before the module's dictionary. The value that was last seen is kept there all the same,
        // for `dir`, `import *` and whatever else looks for the module's names.
        const auto read = [names = py::dict(module_.attr("__dict__")), name, get](const py::tuple&, const py::dict&) {
            const py::object value = get();
            names[name] = value;
            return value;
        };
        const auto write = [read, set](const py::tuple& arguments, const py::dict& keywords) {
            set(arguments[1]);
            return read(arguments, keywords);
        };
        py::type::of(module_).attr(name) =
            call(py::module_::import("builtins").attr("property"), make_function(name, "module", read),
                 make_function(name, "module, value", write));
        read(py::tuple(), py::dict());
    }

    /// `member` picks the global out of the state.
    template <class T, class State, class Member = std::identity>
    void add(const char* name, const Rule<T>& rule, Synchronized<State>& state, Member member = {}) {
        const auto get = [&state, member] {
            return to_python(without_python([&]() -> T { return std::invoke(member, *state.lock()); }));
        };
        const auto set = [name, rule, &state, member](py::handle given) {
            const T value = rule.take(given, name);
            without_python([&] { std::invoke(member, *state.lock()) = value; });
        };
        add(name, get, set);
    }

private:
    py::handle module_;
};

}  // namespace

void bind_globals(Host& host) {
    bind_constants(host.module);

    Application& app = host.app;
    Synchronized<TimerState>& timer = app.machine.timer;
    LiveGlobals live(host.module);
    live.add("KEYBOARD_AVAILABLE", flag, app.KEYBOARD_AVAILABLE);
    live.add("TIMER_RESOLUTION_ENABLED", flag, timer, &TimerState::TIMER_RESOLUTION_ENABLED);
    live.add("_PREV_PROC_CLASS", integer_or_none<std::uint32_t>, timer, &TimerState::PREV_PROC_CLASS);
    live.add("_PREV_THREAD_PRIO", integer_or_none<int>, timer, &TimerState::PREV_THREAD_PRIO);
    live.add("APP_LANG", text, app.APP_LANG);
    live.add("INSTALLER_MODE", flag, app.INSTALLER_MODE);
    live.add("INSTALL_DIR", text, app.folders, &Folders::INSTALL_DIR);
    live.add("ALL_USERS_DESKTOP", text, app.folders, &Folders::ALL_USERS_DESKTOP);
    live.add("ALL_USERS_START_MENU", text, app.folders, &Folders::ALL_USERS_START_MENU);
    live.add("DESKTOP_DIR", text, app.folders, &Folders::DESKTOP_DIR);
    live.add("START_MENU_DIR", text, app.folders, &Folders::START_MENU_DIR);
    live.add("SETTINGS_DIR", text, app.folders, &Folders::SETTINGS_DIR);
    live.add("SETTINGS_FILE", text, app.folders, &Folders::SETTINGS_FILE);
    live.add("FONT_FILE", text, app.folders, &Folders::FONT_FILE);
    live.add("CURRENT_SELECTED_GUID", text_or_none, app.hot_swap_target, &HotSwapTarget::CURRENT_SELECTED_GUID);
    live.add("CURRENT_INTERFACE_NAME", text, app.hot_swap_target, &HotSwapTarget::CURRENT_INTERFACE_NAME);
    live.add(
        "HOTKEY_CONFIG", [&host] { return host.hotkeys.get(host.app); },
        [&host](py::handle given) { host.hotkeys.replace(host.app, dictionary.take(given, "HOTKEY_CONFIG")); });
}

}  // namespace kestrova::python
