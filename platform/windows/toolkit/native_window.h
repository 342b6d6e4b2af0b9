#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <type_traits>

#include "platform/windows/handles.h"
#include "platform/windows/toolkit/model/event_queue.h"
#include "platform/windows/toolkit/model/geometry.h"

namespace kestrova::windows {

inline Rect to_rect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}
inline RECT to_native(Rect rect) {
    return {rect.x, rect.y, rect.right(), rect.bottom()};
}

struct Message {
    UINT id = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;

    /// The structure that `lparam` points to.
    template <class T>
    T& data() const {
        return *reinterpret_cast<T*>(lparam);
    }
};

/// Nothing leaves a message to the window's standard behaviour.
using Answer = std::optional<LRESULT>;

/// Owns one window. It receives the window's messages for as long as a `Handling` of it lives.
///
/// The window's procedure is replaced by ours, which finds the object in a table of ours: comctl32's subclassing
/// would look its data up with a property on every message, and under Wine each look-up is a round trip to the server.
class NativeWindow {
public:
    struct Creation {
        /// Null for a window that has no behaviour of its own.
        const wchar_t* window_class = nullptr;
        std::wstring text;
        DWORD style = 0;
        DWORD extended_style = 0;
        HWND parent = nullptr;
        Rect bounds;
    };

    /// Made after everything that the handler uses and destroyed before it, so that no message meets half an object.
    class Handling {
    public:
        /// An error in the handler cannot pass through Windows, so it goes to `events` and is thrown by their reader.
        Handling(NativeWindow& window, EventQueue& events);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        friend class NativeWindow;

        NativeWindow& window_;
        EventQueue& events_;
    };

    explicit NativeWindow(const Creation& creation);
    virtual ~NativeWindow() = default;

    HWND hwnd() const { return window_.get(); }
    Rect client_rect() const;

    /// Either argument may be a number or a pointer.
    template <class W = WPARAM, class L = LPARAM>
    LRESULT send(UINT id, W wparam = 0, L lparam = 0) const {
        return SendMessageW(hwnd(), id, as_word<WPARAM>(wparam), as_word<LPARAM>(lparam));
    }

protected:
    virtual Answer handle(const Message& message) = 0;
    /// Runs the standard behaviour now, for a handler that has something to add.
    LRESULT standard(const Message& message);

private:
    template <class Word, class T>
    static Word as_word(T value) {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<Word>(value);
        } else {
            return static_cast<Word>(value);
        }
    }

    static LRESULT CALLBACK procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);

    /// What the window ran before ours. A subclasser that came after us may still call ours once the handling ended,
    /// up to the window's end, so this outlives the handling and is destroyed after the window.
    WNDPROC original_ = nullptr;
    const Handling* handling_ = nullptr;
    const Owner<HWND, DestroyWindow> window_;
};

}  // namespace kestrova::windows
