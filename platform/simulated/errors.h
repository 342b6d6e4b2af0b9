#pragma once

// The errors of Windows that the simulated PC can give.

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/error.h"

namespace kestrova::simulated {

inline SystemError not_found() {
    return {SystemError::Kind::missing, 2, "The system cannot find the file specified."};
}

/// What Windows gives for a file in a folder that is missing, or that is a file.
inline SystemError path_not_found() {
    return {SystemError::Kind::missing, 3, "The system cannot find the path specified."};
}

inline SystemError access_denied() {
    return {SystemError::Kind::refused, 5, "Access is denied."};
}

inline SystemError sharing_violation() {
    return {SystemError::Kind::refused, 32,
            "The process cannot access the file because it is being used by another process."};
}

/// What Windows gives where another handle has locked the file.
inline SystemError lock_violation() {
    return {SystemError::Kind::refused, lock_violation_code,
            "The process cannot access the file because another process has locked a portion of the file."};
}

inline SystemError timed_out() {
    return {SystemError::Kind::timed_out, 1460, "This operation returned because the timeout period expired."};
}

/// Whether a failure of the host's disk is one that Windows gives as a refusal: a scanner's EPERM, a file mode's
/// EACCES, and EBUSY.
inline bool is_host_refusal(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
#ifdef _WIN32
        if (error.category() == std::system_category())
            return error.value() == 5 || error.value() == 32 || error.value() == 33;
#endif
        return error.value() == EACCES || error.value() == EPERM || error.value() == EBUSY;
    }
    return false;
}

/// The error of Windows for a failed open of the host's file, or the host's own where Windows has none that fits.
[[noreturn]] inline void throw_host_error(int error, const std::filesystem::path& path) {
    const std::error_code code(error, std::generic_category());
    if (is_host_refusal(code)) throw access_denied();
    if (error == ENOENT || error == ENOTDIR) throw path_not_found();
    throw std::filesystem::filesystem_error("the file could not be opened", path, code);
}

/// What `work` gives, with the host's refusals turned into the refusals of Windows.
template <class Work>
auto on_host_disk(const Work& work) {
    try {
        return work();
    } catch (const std::system_error& error) {
        if (is_host_refusal(error.code())) throw access_denied();
        throw;
    }
}

}  // namespace kestrova::simulated
