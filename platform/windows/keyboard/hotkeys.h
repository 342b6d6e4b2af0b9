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

    /// Throws for a combination that is taken.
    void add(Combination combination, std::function<void()> callback);
    void remove_all();

private:
    bool take_press(const MSG& message);
    void unregister_all();

    CallbackWorker worker_;
    // These two belong to `thread_`. A hotkey's id is its index.
    Owner<HWND, DestroyWindow> window_;
    std::vector<CallbackWorker::Callback> callbacks_;
    MessageThread thread_;
};

}  // namespace kestrova::windows
