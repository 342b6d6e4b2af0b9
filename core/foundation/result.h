#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestrova {

/// What every setter answers: whether it worked, and a text for the player.
struct ResultPair {
    bool success = false;
    std::string msg;
    bool operator==(const ResultPair&) const = default;
};

/// A flag as a result's text shows it.
constexpr std::string_view flag_text(bool flag) {
    return flag ? "True" : "False";
}

/// Runs a setter's body, which gives its success text or a whole pair. An error becomes the failure pair, with the
/// error's text behind the prefix.
template <class Body>
ResultPair guarded(std::string_view failure_prefix, Body&& body) {
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Body>, ResultPair>) {
            return body();
        } else {
            return {true, std::string(body())};
        }
    } catch (const std::exception& error) {
        return {false, std::string(failure_prefix) + error.what()};
    }
}

/// As `guarded`, for a setter that counts an error as a skip: only the text tells it from a change.
template <class Body>
ResultPair skippable(std::string_view skip_prefix, Body&& body) {
    return {true, guarded(skip_prefix, body).msg};
}

/// Runs a state checker's test. An error counts as "no".
template <class Test>
bool holds(Test&& test) {
    try {
        return test();
    } catch (const std::exception&) {
        return false;
    }
}

/// Asks the host to end the process. It is no std::exception, so that no guard takes it for a failure.
struct ExitRequest {
    int status = 0;
};

}  // namespace kestrova
