#pragma once

#include <mutex>

#include "platform/console.h"

namespace kestrova::windows {

/// The standard output of this process. A file or a pipe gets UTF-8.
class Console final : public kestrova::Console {
public:
    void print(std::string_view line) override;

private:
    std::mutex mutex_;
};

}  // namespace kestrova::windows
