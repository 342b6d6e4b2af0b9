#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

/// A program and its arguments. A bare program name is looked up in the system's folders and on PATH, never in our own
/// folder or the working folder.
using Words = std::vector<std::string>;

/// What a program wrote to one of its outputs.
struct Output {
    std::string bytes;
    /// The bytes read in the system's code page; nothing when they do not decode.
    std::optional<std::string> decoded;

    /// The decoded text with "\n" for every line ending; empty when it does not decode.
    std::string text() const;
};

struct CommandResult {
    std::int64_t status = 0;
    Output out;
    Output err;
};

/// A process that is started and not waited for.
struct Launch {
    enum class Kind {
        program,
        /// Through the command interpreter, which starts in the system folder and shows no console.
        shell,
        /// A batch file, in a process group of its own that outlives ours. It starts as a shell command does.
        batch_file,
    };

    Words words;
    Kind kind = Kind::program;
    /// Variables to set on top of our own environment.
    std::map<std::string, std::string> environment;
};

/// Child processes. Failures are thrown as SystemError; a program that is not found has the kind `missing`.
class Commands {
public:
    using TimeLimit = std::optional<std::chrono::milliseconds>;

    virtual ~Commands() = default;

    /// Runs a program to its end, without a shell or a console window. Its exit status is no error. One that outlasts
    /// the limit is ended, which is an error of the kind `timed_out`.
    virtual CommandResult run(const Words& words, TimeLimit limit) = 0;
    CommandResult run(const Words& words) { return run(words, std::nullopt); }

    virtual void start(const Launch& launch) = 0;

    /// Reads bytes in the system's code page, dropping those that do not decode.
    virtual std::string decode(std::string_view bytes) = 0;
};

}  // namespace kestrova
