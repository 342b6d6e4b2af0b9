// Under the name of a tool, such as netsh.exe, this program answers as the simulated PC's model of that tool does.
// Under its own name it sets a Wine prefix up with such copies.

#include <cstdio>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/simulated/stand_ins/network_store.h"
#include "platform/simulated/stand_ins/set_up.h"
#include "platform/strings.h"
#include "platform/windows/command_line.h"
#include "platform/windows/program_search.h"
#include "platform/windows/registry.h"

namespace kestrova::simulated {
namespace {

ToolReply stand_in(Words words) {
    windows::Registry registry;
    words.insert(words.begin(), lower(to_text(to_path(windows::own_executable()).stem())));
    if (words.front() == "stand_ins") {
        set_up_prefix(registry);
        return {};
    }
    const Network before = load_network(registry).value();
    Network network = before;
    ToolReply reply = run_tool(network, words).value();
    if (network != before) save_network(registry, network);
    return reply;
}

}  // namespace
}  // namespace kestrova::simulated

int main() try {
    const auto reply = kestrova::simulated::stand_in(kestrova::windows::own_arguments());
    std::fputs(reply.out.c_str(), stdout);
    std::fputs(reply.err.c_str(), stderr);
    return static_cast<int>(reply.status);
} catch (const std::exception& error) {
    std::fprintf(stderr, "stand_ins: %s\n", error.what());
    return 1;
}
