#pragma once

#include <gmock/gmock.h>

#include "platform/error.h"

namespace kestrova {

/// Matches a callable that throws a SystemError of this kind.
inline auto FailsAs(SystemError::Kind kind) {
    return testing::Throws<SystemError>(testing::Property(&SystemError::kind, kind));
}

}  // namespace kestrova
