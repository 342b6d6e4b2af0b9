#pragma once

#include <vector>

#include "platform/windows/keyboard/callback_worker.h"
#include "platform/windows/keyboard/combination.h"
#include "platform/windows/message_thread.h"

namespace kestrova::windows {

/// The system's two calls, which a test may stand in for to see what reaches them.
struct HotkeyCalls {
    decltype(&RegisterHotKey) register_hotkey = &RegisterHotKey;
    decltype(&UnregisterHotKey) unregister_hotkey = &UnregisterHotKey;
};

/// Combinations registered with the system. Neither operation waits for a callback.
class Hotkeys {
public:
    explicit Hotkeys(HotkeyCalls calls = {});
    ~Hotkeys();

    /// Throws for a combination that someone else has taken. One that is added again runs its callbacks in order.
    void add(Combination combination, std::function<void()> callback);
    void remove_all();

private:
    struct Hotkey {
        Combination combination;
        std::vector<CallbackWorker::Callback> callbacks;
    };

    bool take_press(const MSG& message);
    void unregister_all();

    const HotkeyCalls calls_;
    CallbackWorker worker_;
    // These two belong to `thread_`. A hotkey's id is its index.
    Owner<HWND, DestroyWindow> window_;
    std::vector<Hotkey> hotkeys_;
    MessageThread thread_;
};

}  // namespace kestrova::windows
