#include "core/python/hotkey_dictionary.h"

namespace kestrova::python {
namespace {

HotkeyConfig text_entries_of(const py::dict& bindings) {
    HotkeyConfig config;
    for (const auto& [action, combination] : bindings) {
        if (PyUnicode_Check(action.ptr()) && PyUnicode_Check(combination.ptr())) {
            config.emplace_back(text_of(action), text_of(combination));
        }
    }
    return config;
}

}  // namespace

py::dict HotkeyDictionary::get(Application& app) {
    reconcile(app);
    return bindings_;
}

void HotkeyDictionary::replace(Application& app, const py::dict& bindings) {
    reconcile(app);
    bindings_ = bindings;
    reconcile(app);
}

void HotkeyDictionary::reconcile(Application& app) {
    // The interpreter lock is kept, which makes this one step for every Python thread. That is safe for this lock of
    // the engine's alone, which is only ever held to copy or change the bindings.
    if (const HotkeyConfig in_python = text_entries_of(bindings_); in_python != agreed_) {
        agreed_ = in_python;
        app.HOTKEY_CONFIG.set(in_python);
    } else if (const HotkeyConfig in_engine = app.HOTKEY_CONFIG.get(); in_engine != agreed_) {
        agreed_ = in_engine;
        bindings_.clear();
        call(bindings_.attr("update"), in_engine);
    }
}

}  // namespace kestrova::python
