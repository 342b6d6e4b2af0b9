#include "platform/simulated/commands.h"

#include <algorithm>

#include "platform/simulated/code_page.h"
#include "platform/simulated/errors.h"
#include "platform/strings.h"

namespace kestrova::simulated {
namespace {

Output captured(const std::variant<std::string, Bytes>& printed) {
    if (const auto* bytes = std::get_if<Bytes>(&printed)) return {bytes->data, from_code_page(bytes->data)};
    const auto& text = std::get<std::string>(printed);
    return {to_code_page(text), text};
}

void throw_if_failed(const Answer& answer) {
    switch (answer.failure) {
        case Answer::Failure::none:
            return;
        case Answer::Failure::not_found:
            throw not_found();
        case Answer::Failure::timed_out:
            throw timed_out();
        case Answer::Failure::refused:
            throw access_denied();
    }
}

Answer modelled_answer(Network& network, const Words& words) {
    const std::optional<ToolReply> reply = run_tool(network, words);
    if (!reply) return {.failure = Answer::Failure::not_found};
    return {reply->status, replace_all(reply->out, "\n", "\r\n"), replace_all(reply->err, "\n", "\r\n")};
}

}  // namespace

CommandResult Commands::run(const Words& words, TimeLimit limit) {
    std::optional<Answer> given = record(words, limit);
    if (!given) given = modelled_answer(*network.lock(), words);
    throw_if_failed(*given);
    return {given->status, captured(given->out), captured(given->err)};
}

void Commands::start(const Launch& launch) {
    if (const std::optional<Answer> given = record(launch.words, std::nullopt)) throw_if_failed(*given);
    state_.lock()->launches.push_back(launch);
}

std::string Commands::decode(std::string_view bytes) {
    return from_code_page_dropping(bytes);
}

void Commands::answer(std::string fragment, Answer answer) {
    state_.lock()->answers.emplace_back(std::move(fragment), std::move(answer));
}

std::vector<std::string> Commands::lines() const {
    std::vector<std::string> joined;
    for (const Words& words : journal()) {
        joined.push_back(join(words, " "));
    }
    return joined;
}

void Commands::reset() {
    network.set({});
    state_.set({});
}

std::optional<Answer> Commands::record(const Words& words, TimeLimit limit) {
    const std::string line = join(words, " ");
    if (line.find('\0') != line.npos) throw SystemError(SystemError::Kind::other, 87, "The parameter is incorrect.");

    const auto state = state_.lock();
    state->journal.push_back(words);
    state->limits.push_back(limit);
    const auto match = std::find_if(state->answers.rbegin(), state->answers.rend(),
                                    [&](const auto& entry) { return contains(line, entry.first); });
    if (match == state->answers.rend()) return std::nullopt;
    return match->second;
}

}  // namespace kestrova::simulated
