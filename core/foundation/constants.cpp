#include "core/foundation/constants.h"

#include <stdexcept>

namespace kestrova {

const ui::ButtonColor& button_colors(std::string_view name) {
    for (const auto& [key, colors] : BTN_COLORS) {
        if (key == name) return colors;
    }
    throw std::out_of_range("no button colours are named " + std::string(name));
}

}  // namespace kestrova
