#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/windows/toolkit/navigation.h"

namespace kestrova::windows {

/// A window on the desktop: its frame, its size and its place.
class TopWindow final : public NativeWindow {
public:
    /// Hidden at first, over its owner or else in the middle of the screen with the pointer.
    TopWindow(const ui::WindowDefinition& definition, const Theme& theme, HWND owner, EventQueue& events);
    ~TopWindow() override;

    /// Returns when the window has been painted.
    void show(bool activate);
    /// A request to close only ends the window's events; this runs too, inside the window's procedure.
    void on_close(std::function<void()> action) { on_close_ = std::move(action); }
    void close_after(std::chrono::milliseconds delay);

    ui::Values values() const { return panel_.values(); }
    void update(const std::string& key, const ui::Update& update);

    /// Sees an input message of the window before it is dispatched; true when it has dealt with it.
    bool take(MSG& message) { return navigation_.take(message); }

private:
    Answer handle(const Message& message) override;

    void load_icons(const std::string& file);
    /// The outer extent that shows all of the panel, or as much as the work area can.
    Extent fitting_extent(Rect work_area) const;
    void move_into(Rect work_area, Rect bounds);
    void change_dpi(UINT dpi, const RECT& suggested);
    void limit_tracking(MINMAXINFO& limits) const;

    EventQueue& events_;
    const bool resizable_;
    std::vector<Owner<HICON, DestroyIcon>> icons_;
    Panel panel_;
    Scroller scroller_{*this, panel_};
    Navigation navigation_;
    std::function<void()> on_close_;
    const Handling handling_{*this, events_};
};

}  // namespace kestrova::windows
