#include "platform/python/printing_toolkit.h"

#include <stdexcept>

#include "platform/strings.h"

namespace kestrova::python {

std::unique_ptr<ui::Window> PrintingToolkit::open(const ui::WindowDefinition&) {
    throw std::runtime_error("cannot open a window: the package FreeSimpleGUI is not installed");
}

bool PrintingToolkit::popup(const ui::Popup& popup) {
    console_.print(join(popup.texts, "\n"));
    return false;
}

std::optional<std::string> PrintingToolkit::popup_get_folder(const std::string& prompt, const std::string&) {
    console_.print(prompt);
    return std::nullopt;
}

}  // namespace kestrova::python
