#include "core/installer/cleaning.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

/// Everything below `root`, a folder after its contents. It enters no link, and no folder that cannot be listed.
/// MinGW's own recursive operations would not do: they take a junction for a folder and walk into it. A root that no
/// path can be, as one with a NUL, throws.
std::vector<std::string> list_bottom_up(Machine& machine, const std::string& root) {
    std::vector<std::string> found;
    const auto list = [&found](const std::string& folder) {
        std::error_code error;
        for (const std::string& name : folder_names(folder, error))
            found.push_back(join_path(folder, name));
    };
    list(std::string(without_nul(root)));
    for (std::size_t next = 0; next < found.size(); ++next) {
        if (is_folder(found[next]) && !machine.system.is_link(found[next])) list(found[next]);
    }
    std::ranges::reverse(found);
    return found;
}

bool has_extension(const std::string& file, const std::vector<std::string>& extensions) {
    const std::string name = lower(file_name(file));
    return std::ranges::any_of(extensions, [&](const std::string& each) { return name.ends_with(lower(each)); });
}

}  // namespace

bool _clean_install_dir_preserving_configs(Machine& machine, const std::string& install_path,
                                           const std::vector<std::string>& preserve_exts) {
    try {
        for (const std::string& path : list_bottom_up(machine, install_path)) {
            std::error_code ignored;
            const bool goes = is_folder(path) ? is_empty_folder(path) : !has_extension(path, preserve_exts);
            if (goes) remove_path(path, ignored);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void remove_entry(Machine& machine, const std::string& path) {
    std::error_code error;
    remove_path(path, error);
    // The library words this error in the system's code page.
    if (error) throw std::runtime_error(path + ": " + strip(machine.commands.decode(error.message())));
}

void remove_folder(Machine& machine, const std::string& folder) {
    if (!is_folder(without_nul(folder))) return;
    if (!machine.system.is_link(folder)) {
        for (const std::string& path : list_bottom_up(machine, folder)) {
            remove_entry(machine, path);
        }
    }
    remove_entry(machine, folder);
}

}  // namespace kestrova
