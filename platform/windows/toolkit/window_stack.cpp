#include "platform/windows/toolkit/window_stack.h"

#include <algorithm>
#include <utility>

namespace kestrova::windows {

WindowStack::Id WindowStack::open(const ui::WindowDefinition& definition, const Theme& theme, Manner manner) {
    const Id id = std::make_shared<Record>();
    const HWND owner = definition.modal || manner == Manner::notice ? front() : nullptr;
    entries_.push_back(
        {id, manner, owner, definition.modal, std::make_unique<TopWindow>(definition, theme, owner, id->events)});

    entries_.back().window->show(manner == Manner::ordinary);
    if (owner && definition.modal) EnableWindow(owner, FALSE);
    return id;
}

void WindowStack::close(const Id& id) {
    const TopWindow* window = find(id);
    if (!window) return;
    while (true) {
        const auto owned = std::ranges::find(entries_, window->hwnd(), &Entry::owner);
        if (owned == entries_.end()) break;
        close(Id(owned->id));
    }

    const auto place = std::ranges::find(entries_, id, &Entry::id);
    const Entry entry = std::move(*place);
    entries_.erase(place);
    entry.id->events.close();
    if (entry.owner && entry.modal) {
        // Before the window goes, or Windows would activate some other program.
        EnableWindow(entry.owner, TRUE);
        if (GetActiveWindow() == window->hwnd()) SetActiveWindow(entry.owner);
    }
    entry.id->final_values = window->values();
}

void WindowStack::close_all() {
    while (!entries_.empty()) {
        close(Id(entries_.back().id));
    }
}

TopWindow* WindowStack::find(const Id& id) const {
    const auto entry = std::ranges::find(entries_, id, &Entry::id);
    return entry != entries_.end() ? entry->window.get() : nullptr;
}

HWND WindowStack::front() const {
    const auto entry = std::ranges::find(entries_.rbegin(), entries_.rend(), Manner::ordinary, &Entry::manner);
    return entry != entries_.rend() ? entry->window->hwnd() : nullptr;
}

bool WindowStack::take(MSG& message) {
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    for (const Entry& entry : entries_) {
        if (entry.window->hwnd() == root) return entry.window->take(message);
    }
    return false;
}

}  // namespace kestrova::windows
