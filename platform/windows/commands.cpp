#include "platform/windows/commands.h"

#include <algorithm>
#include <span>

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/windows/command_line.h"
#include "platform/windows/environment.h"
#include "platform/windows/output_pipe.h"
#include "platform/windows/program_search.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

constexpr Deadline never = Deadline::max();

struct ChildProcess {
    std::string program;
    std::string line;
    DWORD flags = 0;
    Variables variables;
    /// Ours when empty.
    std::string folder;
};

ChildProcess direct_child(const Words& words) {
    if (words.empty()) throw std::invalid_argument("no program is named");
    return {.program = find_program(words.front()), .line = command_line(words)};
}

bool is_plain_to_interpreter(std::string_view word) {
    return !word.empty() && lower(word).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._-/") == word.npos;
}

/// The interpreter's command line has no escape for a percent sign, but it expands a variable only once. So a word
/// that is not plain travels in a variable, between quotes.
ChildProcess interpreted_child(const Words& words) {
    const std::string folder = system_folder();
    // Without any console, as a detached process has it, each tool that a script calls would open a window of its own.
    ChildProcess child{.program = join_path(folder, "cmd.exe"), .flags = CREATE_NO_WINDOW, .folder = folder};
    Words command = words;
    for (std::string& word : command) {
        if (is_plain_to_interpreter(word)) continue;
        if (word.find_first_of("\"\r\n") != word.npos) throw std::invalid_argument("cannot be quoted: " + word);
        const std::string name = "KESTROVA_WORD_" + std::to_string(child.variables.size());
        child.variables[name] = '"' + word + '"';
        word = '%' + name + '%';
    }
    child.line = "cmd.exe /d /v:off /s /c \"" + join(command, " ") + '"';
    return child;
}

/// Lets a child inherit these handles and no others, not even those of a child that another thread is starting.
class InheritedHandles {
public:
    explicit InheritedHandles(std::span<HANDLE> handles) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        check(InitializeProcThreadAttributeList(list, 1, 0, &size));
        list_.reset(list);
        check(UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                        handles.size_bytes(), nullptr, nullptr));
    }

    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_.get(); }

private:
    std::vector<std::byte> storage_;
    Owner<LPPROC_THREAD_ATTRIBUTE_LIST, DeleteProcThreadAttributeList> list_;
};

KernelHandle create_process(const ChildProcess& child, STARTUPINFOEXW startup = {}) {
    startup.StartupInfo.cb = sizeof startup;
    std::wstring line = widen_whole(child.line);
    std::wstring variables = child.variables.empty() ? L"" : environment_block(child.variables);
    const std::wstring program = widen_whole(child.program);
    const std::wstring folder = widen_whole(child.folder);
    PROCESS_INFORMATION created{};
    check(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, startup.lpAttributeList != nullptr,
                         child.flags | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                         variables.empty() ? nullptr : variables.data(), folder.empty() ? nullptr : folder.c_str(),
                         &startup.StartupInfo, &created));
    CloseHandle(created.hThread);
    return KernelHandle(created.hProcess);
}

/// An inheritable copy of our own input, or an empty input where we have none.
KernelHandle child_input() {
    const HANDLE self = GetCurrentProcess();
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE copy = nullptr;
    if (GetFileType(input) != FILE_TYPE_UNKNOWN &&
        DuplicateHandle(self, input, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return KernelHandle(copy);
    }
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof inheritable, .bInheritHandle = TRUE};
    return own(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
}

KernelHandle start_captured(ChildProcess child, OutputPipe& out, OutputPipe& err) {
    const KernelHandle input = child_input();
    const KernelHandle output = out.connect();
    const KernelHandle errors = err.connect();
    std::array handles{input.get(), output.get(), errors.get()};
    const InheritedHandles inherited(handles);
    child.flags |= CREATE_NO_WINDOW;
    return create_process(child, {.StartupInfo = {.dwFlags = STARTF_USESTDHANDLES,
                                                  .hStdInput = input.get(),
                                                  .hStdOutput = output.get(),
                                                  .hStdError = errors.get()},
                                  .lpAttributeList = inherited.list()});
}

void wait_for_any(const std::vector<HANDLE>& handles, Deadline deadline) {
    DWORD milliseconds = INFINITE;
    if (deadline != never) {
        const std::int64_t left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw_error(ERROR_TIMEOUT);
        milliseconds = static_cast<DWORD>(std::min<std::int64_t>(left, INFINITE - 1));
    }
    const DWORD outcome =
        WaitForMultipleObjects(checked_size<DWORD>(handles.size()), handles.data(), FALSE, milliseconds);
    if (outcome == WAIT_TIMEOUT) throw_error(ERROR_TIMEOUT);
    check(outcome != WAIT_FAILED);
}

/// Reads both outputs together, since a child that has filled either pipe goes no further.
void drain(OutputPipe& out, OutputPipe& err, Deadline deadline) {
    while (out.open() || err.open()) {
        std::vector<HANDLE> events;
        if (out.open()) events.push_back(out.event());
        if (err.open()) events.push_back(err.event());
        wait_for_any(events, deadline);
        out.collect();
        err.collect();
    }
}

void end_process(HANDLE process) {
    constexpr DWORD patience_ms = 5000;
    if (TerminateProcess(process, 1)) WaitForSingleObject(process, patience_ms);
}

Output captured(OutputPipe& pipe) {
    Output output{.bytes = pipe.take_bytes()};
    output.decoded = decode(CP_ACP, output.bytes);
    return output;
}

}  // namespace

CommandResult Commands::run(const Words& words, TimeLimit limit) {
    OutputPipe out;
    OutputPipe err;
    const KernelHandle process = start_captured(direct_child(words), out, err);
    const Deadline deadline = limit ? Clock::now() + *limit : never;
    try {
        drain(out, err, deadline);
        wait_for_any({process.get()}, deadline);
    } catch (...) {
        end_process(process.get());
        throw;
    }
    DWORD status = 0;
    check(GetExitCodeProcess(process.get(), &status));
    return {status, captured(out), captured(err)};
}

void Commands::start(const Launch& launch) {
    ChildProcess child =
        launch.kind == Launch::Kind::program ? direct_child(launch.words) : interpreted_child(launch.words);
    if (launch.kind == Launch::Kind::batch_file) {
        // The interpreter would start all the same, and tell nobody.
        check(GetFileAttributesW(widen_whole(launch.words.at(0)).c_str()) != INVALID_FILE_ATTRIBUTES);
        child.flags |= CREATE_NEW_PROCESS_GROUP;
    }
    child.variables.insert(launch.environment.begin(), launch.environment.end());
    create_process(child);
}

std::string Commands::decode(std::string_view bytes) {
    return decode_dropping(CP_ACP, bytes);
}

}  // namespace kestrova::windows
