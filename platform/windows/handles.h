#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/windows/errors.h"

namespace kestrova::windows {

template <auto Release>
struct Releaser {
    template <class Raw>
    void operator()(Raw raw) const {
        Release(raw);
    }
};

/// The one owner of a handle, for example `Owner<HFONT, DeleteObject>`. Null is no handle.
template <class Raw, auto Release>
using Owner = std::unique_ptr<std::remove_pointer_t<Raw>, Releaser<Release>>;

using KernelHandle = Owner<HANDLE, CloseHandle>;

/// Owns what a call has just given, and throws its error for either of the two ways to say "no handle".
inline KernelHandle own(HANDLE handle) {
    check(handle != nullptr && handle != INVALID_HANDLE_VALUE);
    return KernelHandle(handle);
}

/// A function of one of Windows' own libraries, which is loaded from the system folder and stays loaded. For all
/// but its core libraries, Windows would look for an imported one beside the program first.
template <class Function>
Function* system_function(const wchar_t* library, const char* name) {
    const HMODULE module = check(LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(check(GetProcAddress(module, name))));
}

}  // namespace kestrova::windows
