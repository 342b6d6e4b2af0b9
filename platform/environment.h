#pragma once

#include <optional>
#include <string>

namespace kestrova {

/// The variables of this process.
class Environment {
public:
    virtual ~Environment() = default;

    /// Nothing when the variable is not set, which differs from an empty one.
    virtual std::optional<std::string> get(const std::string& name) = 0;
    virtual void unset(const std::string& name) = 0;
};

}  // namespace kestrova
