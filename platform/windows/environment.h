#pragma once

#include <map>

#include "platform/environment.h"

namespace kestrova::windows {

class Environment final : public kestrova::Environment {
public:
    std::optional<std::string> get(const std::string& name) override;
    void unset(const std::string& name) override;
};

using Variables = std::map<std::string, std::string>;

/// Our own variables with these set on top, in the form that a new process takes.
std::wstring environment_block(const Variables& changes);

}  // namespace kestrova::windows
