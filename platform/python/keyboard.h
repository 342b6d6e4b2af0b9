#pragma once

#include "platform/keyboard.h"
#include "platform/python/interpreter.h"

namespace kestrova::python {

/// The `keyboard` package.
class Keyboard final : public kestrova::Keyboard {
public:
    explicit Keyboard(Global package) : package_(package) {}

    void add_hotkey(const std::string& combination, std::function<void()> callback) override;
    void remove_all_hotkeys() override;
    std::optional<std::string> read_hotkey(std::stop_token stop) override;

private:
    Global package_;
};

}  // namespace kestrova::python
