#pragma once

// Running PowerShell, and the rules by which outside text enters a script or a WMI query.

#include <string>
#include <string_view>

#include "core/foundation/machine.h"

namespace kestrova {

/// The command that runs one script without the user's profile.
Words powershell(std::string script);

/// The text between single quotes, with everything doubled that PowerShell reads as one.
std::string powershell_literal(std::string_view text);

/// The text between double quotes, with a backtick before every backtick, dollar sign and double quote.
std::string powershell_double_quoted(std::string_view text);

/// The text between single quotes, with a backslash before every backslash and single quote.
std::string wmi_literal(std::string_view text);

/// A command's status and its two outputs without surrounding white space.
struct StrippedResult {
    std::int64_t status = 0;
    std::string out;
    std::string err;

    /// The error output, or the standard output when there is none.
    const std::string& detail() const { return err.empty() ? out : err; }
};

StrippedResult run_stripped(Machine& machine, const Words& words);

/// As `run_stripped`, but a command that cannot be run gives the status -1 and the error's text as its error output.
StrippedResult try_run(Machine& machine, const Words& words);

}  // namespace kestrova
