#pragma once

#include <vector>

#include "platform/windows/keyboard/callback_worker.h"
#include "platform/windows/keyboard/combination.h"
#include "platform/windows/message_thread.h"

namespace kestrova::windows {

/// Combinations registered with the system. Neither operation waits for a callback.
class Hotkeys {
public:
    Hotkeys();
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

    CallbackWorker worker_;
    // These two belong to `thread_`. A hotkey's id is its index.
    Owner<HWND, DestroyWindow> window_;
    std::vector<Hotkey> hotkeys_;
    MessageThread thread_;
};

}  // namespace kestrova::windows
