#include "core/foundation/operations.h"

#include <fmt/format.h>

namespace kestrova {

std::vector<std::string> run_operations(Machine& machine, const Operations& operations, const FailureWording& wording) {
    std::vector<std::string> errors;
    for (const Step& entry : operations) {
        try {
            const auto [success, msg] = entry.run(machine);
            if (!success) errors.push_back(fmt::format(fmt::runtime(wording.failed), entry.error_msg_prefix, msg));
        } catch (const std::exception& error) {
            errors.push_back(fmt::format(fmt::runtime(wording.threw), entry.error_msg_prefix, error.what()));
        }
    }
    return errors;
}

std::vector<std::string> _apply_settings(Machine& machine, const Operations& operations) {
    return run_operations(machine, operations, {.failed = "{}: {}", .threw = "{}: {}"});
}

}  // namespace kestrova
