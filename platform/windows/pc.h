#pragma once

#include "platform/windows/commands.h"
#include "platform/windows/console.h"
#include "platform/windows/environment.h"
#include "platform/windows/registry.h"
#include "platform/windows/system.h"

namespace kestrova::windows {

/// The PC that this process runs on. Any thread may use it.
struct Pc {
    Registry registry;
    Commands commands;
    System system;
    Environment environment;
    Console console;
};

}  // namespace kestrova::windows
