#include "core/foundation/numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/strings.h"

namespace kestrova {
namespace {

/// Nothing unless the whole text is a number that fits.
template <class T>
std::optional<T> read_number(std::string_view text) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

/// Takes a sign off the text, and answers whether it was a minus.
bool take_sign(std::string& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.erase(0, 1);
    return negative;
}

}  // namespace

double to_real(const Number& number) {
    if (const auto* integer = std::get_if<std::int64_t>(&number)) return static_cast<double>(*integer);
    if (const auto* integer = std::get_if<LooseInteger>(&number)) return integer->real();
    return std::get<double>(number);
}

std::string number_text(const Number& number) {
    if (const auto* integer = std::get_if<std::int64_t>(&number)) return std::to_string(*integer);
    if (const auto* integer = std::get_if<LooseInteger>(&number)) return integer->as_written();
    if (std::isnan(std::get<double>(number))) return "nan";
    const std::string text = fmt::format("{}", std::get<double>(number));
    return text.find_first_not_of("-0123456789") == text.npos ? text + ".0" : text;
}

std::int64_t truncate(double real) {
    if (!(real >= -0x1p63 && real < 0x1p63)) throw std::out_of_range(number_text(real) + " fits no integer");
    return static_cast<std::int64_t>(real);
}

double round_to(double real, int places) {
    // Scaling by a power of ten would round twice; printing rounds the exact value once.
    return read_number<double>(fmt::format("{:.{}f}", real, places)).value_or(real);
}

std::optional<double> parse_real(std::string_view text) {
    std::string digits = strip(text);
    const bool negative = take_sign(digits);
    const std::optional<double> real = read_number<double>(digits);
    if (!real || !std::isfinite(*real) || digits.starts_with('-')) return std::nullopt;
    return negative ? -*real : *real;
}

std::optional<std::int64_t> leading_integer(std::string_view text) {
    return read_number<std::int64_t>(leading(text, decimal_digits));
}

LooseInteger::LooseInteger(double real) : valid_(std::isfinite(real)), written_(number_text(real)) {
    // Adding zero takes the sign off a negative zero.
    text_ = valid_ ? fmt::format("{:.0f}", std::trunc(real) + 0.0)
                   : "cannot convert " + number_text(real) + " to an integer";
}

LooseInteger LooseInteger::parse(std::string_view text) {
    std::string digits = strip(text);
    const bool negative = take_sign(digits);
    const std::vector<std::string> groups = split(digits, "_");
    if (!std::ranges::all_of(groups, is_digits)) return invalid(fmt::format("'{}' is not an integer", text));

    digits = join(groups, "");
    digits.erase(0, digits.find_first_not_of('0'));
    LooseInteger integer = digits.empty() ? LooseInteger(0) : LooseInteger(true, negative ? '-' + digits : digits);
    return std::move(integer).written_as(std::string(text));
}

LooseInteger LooseInteger::invalid(std::string reason) {
    return {false, std::move(reason)};
}

LooseInteger LooseInteger::without_digits(bool negative, std::string reason) {
    LooseInteger integer(true, std::move(reason));
    integer.sign_without_digits_ = negative ? -1 : 1;
    return integer;
}

const std::string& LooseInteger::text() const {
    if (!valid_ || sign_without_digits_ != 0) throw std::invalid_argument(text_);
    return text_;
}

std::int64_t LooseInteger::clamp(std::int64_t low, std::int64_t high) const {
    if (sign_without_digits_ != 0) return sign_without_digits_ < 0 ? low : high;
    const std::optional<std::int64_t> integer = read_number<std::int64_t>(text());
    if (!integer) return text_.starts_with('-') ? low : high;
    return std::clamp(*integer, low, high);
}

std::int64_t LooseInteger::value() const {
    const std::optional<std::int64_t> integer =
        sign_without_digits_ != 0 ? std::nullopt : read_number<std::int64_t>(text());
    if (!integer) throw std::out_of_range("the integer is too large");
    return *integer;
}

double LooseInteger::real() const {
    const double beyond = clamp(-1, 1) < 0 ? -HUGE_VAL : HUGE_VAL;
    if (sign_without_digits_ != 0) return beyond;
    // Digits beyond the range of reals do not read.
    return read_number<double>(text_).value_or(beyond);
}

}  // namespace kestrova
