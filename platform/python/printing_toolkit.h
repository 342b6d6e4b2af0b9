#pragma once

#include "platform/console.h"
#include "platform/toolkit.h"

namespace kestrova::python {

/// Serves where there is nothing to show windows with: pop-ups are printed, every question is declined, and opening a
/// window is an error.
class PrintingToolkit final : public ui::Toolkit {
public:
    explicit PrintingToolkit(kestrova::Console& console) : console_(console) {}

    void set_options(const ui::Options&) override {}
    ui::ButtonColor theme_button_color() override { return {}; }
    std::unique_ptr<ui::Window> open(const ui::WindowDefinition& definition) override;
    bool popup(const ui::Popup& popup) override;
    std::optional<std::string> popup_get_folder(const std::string& prompt, const std::string& initial_folder) override;

private:
    kestrova::Console& console_;
};

}  // namespace kestrova::python
