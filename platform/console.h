#pragma once

#include <string_view>

namespace kestrova {

/// Where diagnostic lines go.
class Console {
public:
    virtual ~Console() = default;

    /// Prints one line, from any thread. With nowhere to print, the line is dropped.
    virtual void print(std::string_view line) = 0;
};

}  // namespace kestrova
