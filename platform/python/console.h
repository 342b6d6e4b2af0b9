#pragma once

#include "platform/console.h"

namespace kestrova::python {

/// Prints to whatever `sys.stdout` is at that moment. What its encoding lacks is written as escapes.
class Console final : public kestrova::Console {
public:
    void print(std::string_view line) override;
};

}  // namespace kestrova::python
