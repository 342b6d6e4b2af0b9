#pragma once

// An element while its window is open.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/toolkit/canvas.h"
#include "platform/windows/toolkit/metrics.h"
#include "platform/windows/toolkit/model/event_queue.h"
#include "platform/windows/toolkit/model/layout.h"
#include "platform/windows/toolkit/model/theme.h"

namespace kestrova::windows {

/// What the widgets of one window share.
struct Surface {
    HWND panel = nullptr;
    Theme theme;
    Metrics metrics;
    EventQueue& events;
    /// Puts a text into the input of that key, as if the user had typed it.
    std::function<void(const std::string& key, const std::string& text)> type_into;

    /// The theme's padding around an element, and the gap that its kind adds.
    Insets margin(int horizontal_gap, int vertical_gap) const {
        return metrics.scale(
            all_round(theme.element_padding.x + horizontal_gap, theme.element_padding.y + vertical_gap));
    }
    int hairline() const { return static_cast<int>(metrics.dpi() / USER_DEFAULT_SCREEN_DPI); }
    int corner_radius() const { return metrics.scale(4); }
};

/// Where a widget is made.
struct Site {
    Surface& surface;
    Rgb background;
};

class Widget {
public:
    virtual ~Widget() = default;

    virtual Box box() = 0;
    /// Widgets start hidden, and a tab hides those of the pages that are not chosen.
    virtual void show(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }
    /// Draws on the panel, behind and around the controls.
    virtual void paint_behind(Canvas&) {}

private:
    bool shown_ = false;
};

/// Rows of widgets, which the panel owns.
struct Page {
    std::vector<std::vector<Widget*>> rows;

    BoxPage boxes() const;
    void show(bool shown) const;
};

}  // namespace kestrova::windows
