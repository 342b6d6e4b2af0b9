#include "core/tuning/tcp_global/netsh.h"

#include <fmt/format.h>

#include "platform/strings.h"

namespace kestrova {

CommandResult set_tcp_global(Machine& machine, std::string_view context, std::string_view setting,
                             std::string_view value) {
    return machine.commands.run(
        {"netsh", std::string(context), "tcp", "set", "global", fmt::format("{}={}", setting, value)});
}

std::string failure_detail(const CommandResult& result, std::string_view fallback) {
    const std::string error_output = result.err.text();
    return error_output.empty() ? std::string(fallback) : strip(error_output);
}

}  // namespace kestrova
