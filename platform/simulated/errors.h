#pragma once

// The errors of Windows that the simulated PC can give.

#include "platform/error.h"

namespace kestrova::simulated {

inline SystemError not_found() {
    return {SystemError::Kind::missing, 2, "The system cannot find the file specified."};
}

inline SystemError access_denied() {
    return {SystemError::Kind::refused, 5, "Access is denied."};
}

inline SystemError sharing_violation() {
    return {SystemError::Kind::refused, 32,
            "The process cannot access the file because it is being used by another process."};
}

inline SystemError timed_out() {
    return {SystemError::Kind::timed_out, 1460, "This operation returned because the timeout period expired."};
}

}  // namespace kestrova::simulated
