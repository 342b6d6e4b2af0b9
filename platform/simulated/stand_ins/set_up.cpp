/*
 * Turns a Wine prefix into the simulated PC by copying the running executable over each tool and
 * filling the registry from a fresh model. Tools are replaced on each run, but keys and network
 * are written just while no network is saved, so the saved network doubles as the mark of a
 * finished first set-up.
 */
#include "platform/simulated/stand_ins/set_up.h"

#include "platform/host_paths.h"
#include "platform/simulated/pc.h"
#include "platform/simulated/stand_ins/network_store.h"
#include "platform/windows/program_search.h"

namespace kestrova::simulated {
namespace {

void copy_keys(kestrova::Registry& registry) {
    // The snapshot is a map of its own, so the loop does not need the temporary Pc to live on.
    for (const auto& [path, values] : Pc().registry.snapshot()) {
        RegistryKey key = registry.create(parse_key(path));
        for (const auto& [name, value] : values) {
            if (const auto* number = std::get_if<std::uint32_t>(&value)) {
                key.set(name, *number);
            } else {
                key.set(name, std::get<std::string>(value));
            }
        }
    }
}

void replace_tools(kestrova::Registry& registry) {
    // Wine would otherwise prefer its built-in program of the same name.
    RegistryKey overrides = registry.create({Hive::current_user, R"(Software\Wine\DllOverrides)"});
    for (const std::string& tool : tool_names()) {
        const std::filesystem::path file = to_path(windows::system_folder()) / (tool + ".exe");
        // Wine's own file is a hard link that other prefixes share.
        std::filesystem::remove(file);
        std::filesystem::copy_file(to_path(windows::own_executable()), file);
        overrides.set(tool + ".exe", "native");
    }
}

}  // namespace

void set_up_prefix(kestrova::Registry& registry) {
    if (!std::filesystem::exists(to_path(windows::system_folder()) / "wineboot.exe")) {
        throw std::runtime_error("this replaces Windows' own tools, and so runs only under Wine");
    }
    replace_tools(registry);
    if (load_network(registry)) return;
    // The network is saved last: if copying the keys throws, no mark is left and the next run
    // copies them again.
    copy_keys(registry);
    save_network(registry, {});
}

}  // namespace kestrova::simulated
