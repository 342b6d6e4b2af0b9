#pragma once

// Turns the failures of Win32 into SystemError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/error.h"

namespace kestrova::windows {

/// The system's text for a Win32 or Winsock error code, on one line and without its full stop, since it goes on inside
/// a message.
std::string system_text(std::uint32_t code);

/// The error of a Win32 or Winsock error code, with the system's text.
SystemError error_of(std::uint32_t code);

/// Throws the system's text for a Win32 or Winsock error code.
[[noreturn]] void throw_error(std::uint32_t code);
[[noreturn]] void throw_last_error();

/// For a call that answers zero or null and sets the thread's last error. Gives any other result back.
template <class T>
T check(T result) {
    if (!result) throw_last_error();
    return result;
}

/// For a call that answers its error code.
void check_status(long status);

/// A size in the type that a call wants. Throws std::length_error when it does not fit.
template <class To>
To checked_size(std::size_t size) {
    if (!std::in_range<To>(size)) throw std::length_error("too large for Windows");
    return static_cast<To>(size);
}

}  // namespace kestrova::windows
