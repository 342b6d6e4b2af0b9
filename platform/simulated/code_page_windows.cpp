#include "platform/simulated/code_page.h"
#include "platform/windows/text.h"

namespace kestrova::simulated {
namespace {

constexpr unsigned traditional_chinese = 950;

}  // namespace

std::string to_code_page(std::string_view text) {
    return windows::encode(traditional_chinese, text);
}

std::optional<std::string> from_code_page(std::string_view bytes) {
    return windows::decode(traditional_chinese, bytes);
}

std::string from_code_page_dropping(std::string_view bytes) {
    return windows::decode_dropping(traditional_chinese, bytes);
}

}  // namespace kestrova::simulated
