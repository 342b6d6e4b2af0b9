#pragma once

#include <variant>

#include "platform/commands.h"
#include "platform/simulated/tools.h"
#include "platform/synchronized.h"

namespace kestrova::simulated {

/// An output as a PC with code page 950 would print it.
struct Bytes {
    std::string data;
};

/// A scripted outcome of a command.
struct Answer {
    enum class Failure { none, not_found, timed_out, refused };

    std::int64_t status = 0;
    std::variant<std::string, Bytes> out;
    std::variant<std::string, Bytes> err;
    /// Thrown in place of a result.
    Failure failure = Failure::none;
};

/// Answers from the models of the tools, unless a test has scripted something else.
class Commands final : public kestrova::Commands {
public:
    using kestrova::Commands::run;
    CommandResult run(const Words& words, TimeLimit limit) override;
    void start(const Launch& launch) override;
    std::string decode(std::string_view bytes) override;

    /// From now on a command whose words, joined by blanks, contain the fragment gets this answer. The latest match
    /// wins. For a launch only the failure counts.
    void answer(std::string fragment, Answer answer);

    /// Every command that was run or started, or tried, in order.
    std::vector<Words> journal() const { return state_.lock()->journal; }
    /// The journal with each command's words joined by blanks.
    std::vector<std::string> lines() const;
    /// The time limit that each command of the journal was run with, in the same order. A started command has none.
    std::vector<TimeLimit> limits() const { return state_.lock()->limits; }
    std::vector<Launch> launches() const { return state_.lock()->launches; }

    void reset();

    Synchronized<Network> network;

private:
    struct State {
        std::vector<std::pair<std::string, Answer>> answers;
        std::vector<Words> journal;
        std::vector<TimeLimit> limits;
        std::vector<Launch> launches;
    };

    std::optional<Answer> record(const Words& words, TimeLimit limit);

    Synchronized<State> state_;
};

}  // namespace kestrova::simulated
