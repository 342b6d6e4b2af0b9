#pragma once

#include <memory>

#include "platform/toolkit.h"

namespace kestrova::windows {

/// The toolkit on the standard controls of Windows. Its windows live on a thread of their own, which starts with the
/// first of them, so they keep painting while their caller works.
std::unique_ptr<ui::Toolkit> make_toolkit();

}  // namespace kestrova::windows
