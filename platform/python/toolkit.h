#pragma once

#include "platform/python/interpreter.h"
#include "platform/toolkit.h"

namespace kestrova::python {

/// FreeSimpleGUI, or any module with its names.
class Toolkit final : public ui::Toolkit {
public:
    explicit Toolkit(Global sg) : sg_(sg) {}

    bool is_installed() const { return sg_.is_bound(); }

    void set_options(const ui::Options& options) override;
    ui::ButtonColor theme_button_color() override;
    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override;
    bool popup(const ui::Popup& popup) override;
    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override;

private:
    Global sg_;
};

/// Posts through the window's `write_event_value`. An event that the window refuses is dropped.
ui::EventPoster poster_of(const SharedObject& window);

}  // namespace kestrova::python
