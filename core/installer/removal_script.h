#pragma once

// A running program cannot delete its own file, so a batch file does that once it has ended.

#include <map>
#include <optional>
#include <string>

namespace kestrova {

/// The batch file's text, which is plain ASCII, and the variables that it must be started with.
struct RemovalScript {
    std::string content;
    std::map<std::string, std::string> environment;
};

/// A script that deletes the installed executable, trying once a second for at most `patience` seconds. Only then does
/// it delete the configuration file, and the folder if nothing else is in it. Lastly it deletes itself, which is all
/// that it does without an `install_path`.
RemovalScript removal_script(const std::string& script_path, const std::optional<std::string>& install_path,
                             int patience = 600);

}  // namespace kestrova
