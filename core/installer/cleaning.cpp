#include "core/installer/cleaning.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

bool leads_to_folder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

/// Everything below `root`, a folder after its contents. It enters no link, and no folder that cannot be listed.
/// MinGW's own recursive operations would not do: they take a junction for a folder and walk into it.
std::vector<fs::path> list_bottom_up(Machine& machine, const fs::path& root) {
    std::vector<fs::path> found;
    const auto list = [&found](fs::path folder) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            found.push_back(entry->path());
        }
    };
    list(root);
    for (std::size_t next = 0; next < found.size(); ++next) {
        if (leads_to_folder(found[next]) && !machine.system.is_link(found[next])) list(found[next]);
    }
    std::ranges::reverse(found);
    return found;
}

bool has_extension(const fs::path& file, const std::vector<std::string>& extensions) {
    const std::string name = lower(to_text(file.filename()));
    return std::ranges::any_of(extensions, [&](const std::string& each) { return name.ends_with(lower(each)); });
}

}  // namespace

bool _clean_install_dir_preserving_configs(Machine& machine, const std::string& install_path,
                                           const std::vector<std::string>& preserve_exts) {
    try {
        for (const fs::path& path : list_bottom_up(machine, to_path(install_path))) {
            std::error_code ignored;
            const bool goes = leads_to_folder(path) ? fs::is_empty(path, ignored) : !has_extension(path, preserve_exts);
            if (goes) fs::remove(path, ignored);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void remove_entry(Machine& machine, const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    // The library words this error in the system's code page.
    if (error) throw std::runtime_error(to_text(path) + ": " + strip(machine.commands.decode(error.message())));
}

void remove_folder(Machine& machine, const std::string& folder) {
    const fs::path root = to_path(folder);
    if (!leads_to_folder(root)) return;
    if (!machine.system.is_link(root)) {
        for (const fs::path& path : list_bottom_up(machine, root)) {
            remove_entry(machine, path);
        }
    }
    remove_entry(machine, root);
}

}  // namespace kestrova
