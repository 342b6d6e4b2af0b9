#pragma once

#include <initializer_list>
#include <string>

#include "core/foundation/operations.h"

namespace kestrova {

/// The arguments of the first step that calls each setter, as in "true 0.5 | 'javaw.exe'". The integer 1 reads "1", and
/// the real "1.0"; a setter that no step calls gives "-".
std::string arguments_of(const Operations& operations, std::initializer_list<SetterId> setters);

template <auto... Setters>
std::string arguments_of(const Operations& operations) {
    return arguments_of(operations, {setter_id<Setters>()...});
}

std::vector<std::string> descriptions_of(const Operations& operations);

}  // namespace kestrova
