#pragma once

#include "platform/commands.h"

namespace kestrova::windows {

class Commands final : public kestrova::Commands {
public:
    using kestrova::Commands::run;
    CommandResult run(const Words& words, TimeLimit limit) override;
    void start(const Launch& launch) override;
    std::string decode(std::string_view bytes) override;
};

}  // namespace kestrova::windows
