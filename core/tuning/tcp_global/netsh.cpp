#include "core/tuning/tcp_global/netsh.h"

#include <fmt/format.h>

#include "platform/strings.h"

namespace kestrova {
namespace {

/// Drops white space and then `word` from the front of the text. False unless both are there.
bool take_next_word(std::string_view& text, std::string_view word) {
    const std::string_view rest = strip_left(text);
    if (rest.size() == text.size() || !rest.starts_with(word)) return false;
    text = rest.substr(word.size());
    return true;
}

}  // namespace

CommandResult set_tcp_global(Machine& machine, std::string_view context, std::string_view setting,
                             std::string_view value) {
    return machine.commands.run(
        {"netsh", std::string(context), "tcp", "set", "global", fmt::format("{}={}", setting, value)});
}

std::string failure_detail(const CommandResult& result, std::string_view fallback) {
    const std::string error_output = result.err.text();
    return error_output.empty() ? std::string(fallback) : strip(error_output);
}

std::string_view labelled_value(std::string_view listing, std::string_view label, std::string_view alphabet) {
    while (skip_past(listing, label)) {
        listing = strip_left(listing);
        if (!listing.starts_with(':')) continue;
        const std::string_view value = leading(strip_left(listing.substr(1)), alphabet);
        if (!value.empty()) return value;
    }
    return {};
}

bool lists_syn_retransmissions(std::string_view listing) {
    for (const std::string_view first_word : {"max", "maximum"}) {
        for (std::string_view rest = listing; skip_past(rest, first_word);) {
            if (take_next_word(rest, "syn") && take_next_word(rest, "retransmissions")) return true;
        }
    }
    return false;
}

}  // namespace kestrova
