/*
 * Turns a list of operations into plain texts that tests can compare: the arguments given to
 * chosen setters, in the order asked for, or the description of each step in list order.
 */
#include "tests/core/plans/steps.h"

#include <algorithm>

#include "platform/strings.h"
#include "tests/support/step_arguments.h"

namespace kestrova {

std::string arguments_of(const Operations& operations, std::initializer_list<SetterId> setters) {
    std::vector<std::string> lists;
    for (const SetterId setter : setters) {
        const auto step = std::ranges::find(operations, setter, &Step::func);
        // The end check comes first, because `end()` must not be dereferenced.
        lists.push_back(step == operations.end() ? "-" : join(argument_texts(*step, '\''), " "));
    }
    return join(lists, " | ");
}

std::vector<std::string> descriptions_of(const Operations& operations) {
    std::vector<std::string> descriptions;
    std::ranges::transform(operations, std::back_inserter(descriptions), &Step::error_msg_prefix);
    return descriptions;
}

}  // namespace kestrova
