#include "core/installer/removal_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/installer/product.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

class ScriptWriter {
public:
    void line(const std::string& text) { script_.content += text + "\r\n"; }

    /// The path as a word of the script. cmd reads a batch file in the console's code page, which may lack the path's
    /// characters, so they travel in variables. Percent signs stand doubled between those, since Wine's cmd would
    /// expand them once more inside a variable.
    std::string quoted(const std::string& path) {
        std::vector<std::string> pieces = split(path, "%");
        for (std::string& piece : pieces) {
            if (piece.empty()) continue;
            const std::string variable = fmt::format("KESTROVA_PATH_{}", script_.environment.size());
            script_.environment[variable] = std::exchange(piece, '%' + variable + '%');
        }
        return '"' + join(pieces, "%%") + '"';
    }

    const RemovalScript& script() const { return script_; }

private:
    RemovalScript script_;
};

/// `del` would empty a folder of that name.
bool is_deletable_file(const std::string& path) {
    return is_file(path);
}

/// `rd` refuses a folder that holds anything, but would remove a junction to one.
bool holds_only_our_files(const std::string& folder) {
    std::error_code error;
    const std::vector<std::string> names = folder_names(folder, error);
    return !error && std::ranges::all_of(names, [](const std::string& each) {
        const std::string name = lower(each);
        return name == lower(product::app_exe_name) || name == product::config_name;
    });
}

void delete_when_released(ScriptWriter& writer, const std::string& executable, int patience) {
    const std::string file = writer.quoted(executable);
    writer.line("set tries=0");
    writer.line(":retry");
    writer.line("del /f /q " + file);
    writer.line("if not exist " + file + " goto released");
    writer.line("set /a tries+=1");
    writer.line(fmt::format("if %tries% gtr {} goto finish", patience));
    // A pause of one second. `timeout` fails at once without a console to read from.
    writer.line("ping -n 2 127.0.0.1 > nul");
    writer.line("goto retry");
    writer.line(":released");
}

void remove_installation(ScriptWriter& writer, const std::string& install_path, int patience) {
    const std::string executable = join_path(install_path, product::app_exe_name);
    const std::string config = join_path(install_path, product::config_name);
    if (is_deletable_file(executable)) delete_when_released(writer, executable, patience);
    if (is_deletable_file(config)) writer.line("del /f /q " + writer.quoted(config));
    if (holds_only_our_files(install_path)) writer.line("rd " + writer.quoted(install_path));
}

}  // namespace

RemovalScript removal_script(const std::string& script_path, const std::optional<std::string>& install_path,
                             int patience) {
    ScriptWriter writer;
    writer.line("@echo off");
    writer.line("echo Uninstalling Kestrova Zuredader...");
    // The registry can turn delayed expansion on for every script, and it would swallow a path's exclamation marks.
    writer.line("setlocal EnableExtensions DisableDelayedExpansion");
    if (install_path) remove_installation(writer, *install_path, patience);
    writer.line(":finish");
    writer.line("del " + writer.quoted(script_path));
    return writer.script();
}

}  // namespace kestrova
