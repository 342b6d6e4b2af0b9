#include "platform/windows/elevation.h"

#include "platform/windows/command_line.h"
#include "platform/windows/text.h"

namespace kestrova::windows {

void start_elevated_through(ShellExecuteFunction shell, const std::string& program,
                            const std::vector<std::string>& arguments) {
    const std::wstring file = widen_whole(program);
    const std::wstring parameters = widen_whole(command_line(arguments));
    shell(nullptr, L"runas", file.c_str(), arguments.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace kestrova::windows
