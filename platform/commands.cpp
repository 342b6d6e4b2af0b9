#include "platform/commands.h"

#include "platform/strings.h"

namespace kestrova {

std::string Output::text() const {
    return decoded ? replace_all(replace_all(*decoded, "\r\n", "\n"), "\r", "\n") : std::string();
}

}  // namespace kestrova
