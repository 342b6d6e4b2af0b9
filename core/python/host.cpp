#include "core/python/host.h"

#include "core/foundation/folders.h"

namespace kestrova::python {
namespace {

void reconcile_hotkeys(Host& host) {
    with_python([&] { host.hotkeys.reconcile(host.app); });
}

/// Python may change `HOTKEY_CONFIG`, or look at it, for as long as a window waits.
class ReconcilingWindow final : public ui::Window {
public:
    ReconcilingWindow(Host& host, std::unique_ptr<ui::Window> window) : host_(host), window_(std::move(window)) {}

    ui::Event read() override {
        reconcile_hotkeys(host_);
        ui::Event event = window_->read();
        reconcile_hotkeys(host_);
        return event;
    }

    void update(const std::string& key, const ui::Update& update) override { window_->update(key, update); }
    ui::EventPoster poster() override { return window_->poster(); }
    void close() override { window_->close(); }

private:
    Host& host_;
    std::unique_ptr<ui::Window> window_;
};

class ChosenToolkit final : public ui::Toolkit {
public:
    explicit ChosenToolkit(Host& host) : host_(host) {}

    void set_options(const ui::Options& options) override { chosen().set_options(options); }
    ui::ButtonColor theme_button_color() override { return chosen().theme_button_color(); }
    bool popup(const ui::Popup& popup) override { return chosen().popup(popup); }

    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override {
        return std::make_unique<ReconcilingWindow>(host_, chosen().open(definition));
    }

    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override {
        return chosen().popup_get_folder(prompt, initial_folder);
    }

private:
    ui::Toolkit& chosen() { return host_.sg.is_installed() ? host_.sg : host_.pc.own_toolkit; }

    Host& host_;
};

Program describe_program(py::handle module) {
    const py::module_ sys = py::module_::import("sys");
    const py::module_ path = py::module_::import("os.path");
    const py::object file = call(path.attr("abspath"), py::object(module.attr("__file__")));
    return {.executable = text_unless_none(sys.attr("executable")).value_or(""),
            .module_file = text_of(file),
            .packaged = is_true(py::getattr(sys, "frozen", py::none())),
            .resource_folder = text_of(py::getattr(sys, "_MEIPASS", call(path.attr("dirname"), file)))};
}

}  // namespace

Host::Host(py::handle core)
    : module(to_python(core)),
      pc(attach_pc(core, environment, console)),
      sg({core, "sg"}),
      toolkit(std::make_unique<ChosenToolkit>(*this)),
      keyboard({core, "keyboard"}),
      app(pc.machine, *toolkit, &keyboard, [core] { return with_python([core] { return describe_program(core); }); }),
      table(core, app, pc.before_use) {
    app.KEYBOARD_AVAILABLE.set(!core.attr("keyboard").is_none());
    // The module's folders are its constants, all of them there from its import.
    folders_with_shell(app);
}

void Host::run_desktop(const std::function<void()>& part) {
    hotkeys.reconcile(app);
    without_python(part);
    hotkeys.reconcile(app);
}

}  // namespace kestrova::python
