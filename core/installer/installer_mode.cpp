#include "core/installer/installer_mode.h"

#include "core/installer/product.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

constexpr std::string_view installed_mark = "INSTALLER_MODE=False";

}  // namespace

bool is_installer_mode(Application& app) {
    if (app.machine.environment.get(mode_variable) == normal_mode) return false;
    const Program program = app.program();
    if (!program.packaged || is_marked_installed(parent_folder(program.executable))) return false;
    return app.INSTALLER_MODE.get();
}

std::string _install_config_path(const Program& program) {
    const std::string file = program.packaged ? program.executable : program.module_file.value_or(program.executable);
    return join_path(parent_folder(file), product::config_name);
}

bool is_marked_installed(const std::string& folder) {
    try {
        const std::string text = read_file(join_path(folder, product::config_name));
        return is_valid_utf8(text) && contains(text, installed_mark);
    } catch (const std::exception&) {
        return false;
    }
}

void mark_installed(Machine& machine, const std::string& folder) {
    replace_contents(machine.system, join_path(folder, product::config_name), std::string(installed_mark) + "\r\n");
}

}  // namespace kestrova
