#include "tests/core/plans/steps.h"

#include <algorithm>

#include "platform/strings.h"

namespace kestrova {
namespace {

struct ArgumentText {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::int64_t integer) const { return number_text(integer); }
    std::string operator()(double real) const { return number_text(real); }
    std::string operator()(const std::string& text) const { return "'" + text + "'"; }
    std::string operator()(const LooseInteger& integer) const { return integer.text(); }
};

std::string argument_list(const Step& step) {
    std::vector<std::string> texts;
    for (const Argument& argument : step.args) {
        texts.push_back(std::visit(ArgumentText{}, argument));
    }
    return join(texts, " ");
}

}  // namespace

std::string arguments_of(const Operations& operations, std::initializer_list<SetterId> setters) {
    std::vector<std::string> lists;
    for (const SetterId setter : setters) {
        const auto step = std::ranges::find(operations, setter, &Step::func);
        lists.push_back(step == operations.end() ? "-" : argument_list(*step));
    }
    return join(lists, " | ");
}

std::vector<std::string> descriptions_of(const Operations& operations) {
    std::vector<std::string> descriptions;
    std::ranges::transform(operations, std::back_inserter(descriptions), &Step::error_msg_prefix);
    return descriptions;
}

}  // namespace kestrova
