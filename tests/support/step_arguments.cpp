/*
 * Turns a step's arguments into texts, in their order, by visiting each with the overload for the
 * type it holds.
 */
#include "tests/support/step_arguments.h"

#include "core/foundation/numbers.h"

namespace kestrova {

std::vector<std::string> argument_texts(const Step& step, char quote) {
    // Every type an argument can hold needs a matching overload, or the visit does not compile.
    // The one for bool keeps a flag from being written as a number.
    struct Text {
        char quote;
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(std::int64_t integer) const { return number_text(integer); }
        std::string operator()(double real) const { return number_text(real); }
        std::string operator()(const std::string& text) const { return quote + text + quote; }
        std::string operator()(const LooseInteger& integer) const { return integer.text(); }
    };
    std::vector<std::string> texts;
    for (const Argument& argument : step.args) {
        texts.push_back(std::visit(Text{quote}, argument));
    }
    return texts;
}

}  // namespace kestrova
