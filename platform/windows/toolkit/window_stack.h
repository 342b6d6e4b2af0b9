#pragma once

#include <memory>
#include <vector>

#include "platform/windows/toolkit/top_window.h"

namespace kestrova::windows {

/// The open windows, oldest first, and which of them owns which. It belongs to their thread.
class WindowStack {
public:
    /// What stays of a window once it is gone, and what stands for it on other threads.
    struct Record {
        EventQueue events;
        ui::Values final_values;
    };
    using Id = std::shared_ptr<Record>;

    enum class Manner {
        ordinary,
        /// Takes neither the activation nor the ownership of later windows.
        notice,
    };

    Id open(const ui::WindowDefinition& definition, const Theme& theme, Manner manner);
    /// Closes the windows that it owns as well. One that is closed already is left alone.
    void close(const Id& id);
    void close_all();

    /// Null once it is closed.
    TopWindow* find(const Id& id) const;
    /// The window that a dialog would belong to; null when there is none.
    HWND front() const;

    /// Gives an input message to the window that it is for; true when that has dealt with it.
    bool take(MSG& message);

private:
    struct Entry {
        Id id;
        Manner manner;
        HWND owner;
        bool modal;
        std::unique_ptr<TopWindow> window;
    };

    std::vector<Entry> entries_;
};

}  // namespace kestrova::windows
