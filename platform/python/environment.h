#pragma once

#include "platform/environment.h"

namespace kestrova::python {

/// `os.environ`, which does not follow a change that is made behind its back.
class Environment final : public kestrova::Environment {
public:
    std::optional<std::string> get(const std::string& name) override;
    void unset(const std::string& name) override;
};

}  // namespace kestrova::python
