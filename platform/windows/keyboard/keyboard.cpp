#include "platform/windows/keyboard/keyboard.h"

#include <utility>

#include "platform/windows/keyboard/capture.h"
#include "platform/windows/keyboard/hotkeys.h"

namespace kestrova::windows {
namespace {

class SystemKeyboard final : public Keyboard {
public:
    void add_hotkey(const std::string& text, std::function<void()> callback) override {
        const Combination combination = parse_combination(text);
        const auto hotkeys = hotkeys_.lock();
        if (!*hotkeys) hotkeys->emplace();
        (*hotkeys)->add(combination, std::move(callback));
    }

    void remove_all_hotkeys() override {
        const auto hotkeys = hotkeys_.lock();
        if (*hotkeys) (*hotkeys)->remove_all();
    }

    std::optional<std::string> read_hotkey(std::stop_token stop) override {
        const auto combination = capture_combination(stop);
        return combination ? std::optional(name_of(*combination)) : std::nullopt;
    }

private:
    Synchronized<std::optional<Hotkeys>> hotkeys_;
};

}  // namespace

std::unique_ptr<Keyboard> make_keyboard() {
    return std::make_unique<SystemKeyboard>();
}

}  // namespace kestrova::windows
