#include "core/foundation/rights.h"

#include <fmt/format.h>

#include "core/foundation/language.h"
#include "core/foundation/result.h"

namespace kestrova {

std::optional<bool> query_admin(Machine& machine) {
    try {
        return machine.system.is_admin();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool is_admin(Machine& machine) {
    return query_admin(machine).value_or(false);
}

void request_elevation(Application& app) {
    const Program program = app.program();
    std::vector<std::string> arguments;
    if (program.module_file) arguments.push_back(*program.module_file);
    app.machine.system.start_elevated(program.executable, arguments);
}

void run_as_admin(Application& app) {
    if (is_admin(app.machine)) return;
    try {
        request_elevation(app);
    } catch (const std::exception& error) {
        const std::string reason =
            fmt::format(fmt::runtime(t(app, "app.permission_error")), fmt::arg("error", error.what()));
        app.toolkit.popup({.kind = ui::Popup::Kind::error, .texts = {t(app, "app.insufficient_permission"), reason}});
        return;
    }
    throw ExitRequest{0};
}

}  // namespace kestrova
