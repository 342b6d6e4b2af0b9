#include <iconv.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "platform/simulated/code_page.h"

namespace kestrova::simulated {
namespace {

struct Conversion {
    std::string text;
    bool complete = true;
};

/// Passes over each byte that does not convert. One that begins a UTF-8 character leaves `replacement` behind.
Conversion convert(const char* to, const char* from, std::string input, std::string_view replacement) {
    iconv_t opened = iconv_open(to, from);
    if (reinterpret_cast<std::intptr_t>(opened) == -1) throw std::system_error(errno, std::generic_category(), "iconv");
    const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, iconv_close);

    Conversion result{.text = std::string(input.size() * 3, '\0')};
    char* in = input.data();
    char* out = result.text.data();
    std::size_t in_left = input.size();
    std::size_t out_left = result.text.size();
    while (in_left > 0 && iconv(converter.get(), &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
        result.complete = false;
        if ((*in & 0xC0) == 0xC0) {
            out += replacement.copy(out, out_left);
            out_left -= replacement.size();
        }
        ++in;
        --in_left;
    }
    result.text.resize(result.text.size() - out_left);
    return result;
}

}  // namespace

std::string to_code_page(std::string_view text) {
    return convert("CP950", "UTF-8", std::string(text), "?").text;
}

std::optional<std::string> from_code_page(std::string_view bytes) {
    Conversion result = convert("UTF-8", "CP950", std::string(bytes), "");
    if (!result.complete) return std::nullopt;
    return std::move(result.text);
}

std::string from_code_page_dropping(std::string_view bytes) {
    return convert("UTF-8", "CP950", std::string(bytes), "").text;
}

}  // namespace kestrova::simulated
