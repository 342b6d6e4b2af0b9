#pragma once

// Drop-down lists whose entries are shown in the current language and stand for values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/language.h"

namespace kestrova::desktop {

template <class T>
struct Choice {
    std::string_view text_key;
    T value;
};

template <class T, std::size_t Count>
std::vector<std::string> choice_texts(const Application& app, const Choice<T> (&choices)[Count]) {
    std::vector<std::string> texts;
    for (const Choice<T>& choice : choices) {
        texts.push_back(t(app, choice.text_key));
    }
    return texts;
}

/// Nothing for a text that is none of the choices.
template <class T, std::size_t Count>
std::optional<T> chosen(const Application& app, const Choice<T> (&choices)[Count], std::string_view text) {
    for (const Choice<T>& choice : choices) {
        if (t(app, choice.text_key) == text) return choice.value;
    }
    return std::nullopt;
}

}  // namespace kestrova::desktop
