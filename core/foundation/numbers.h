#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kestrova {

class LooseInteger;

/// A number whose kind shows in a message: the integer 1 reads "1", and the real 1.0 reads "1.0". An integer beyond
/// 64 bits comes as a LooseInteger.
using Number = std::variant<std::int64_t, double, LooseInteger>;

/// Throws std::invalid_argument for a LooseInteger that holds no integer.
double to_real(const Number& number);

/// A real reads in the shortest form that gives it back, with a point or an exponent: "0.5", "1.0", "1e+16", "nan".
/// A LooseInteger reads as it was written, and throws as its `as_written` does.
std::string number_text(const Number& number);

/// Truncates toward zero. Throws std::out_of_range for what is not finite or fits no integer.
std::int64_t truncate(double real);

/// Rounds to decimal places by the exact value, a tie going to the even digit.
double round_to(double real, int places);

/// Reads a decimal number with optional white space, sign, fraction and exponent. Nothing unless it is finite.
std::optional<double> parse_real(std::string_view text);

/// The digits with which the text begins. Nothing when there are none, or too many.
std::optional<std::int64_t> leading_integer(std::string_view text);

/// An integer of any size as a caller handed it over, or the reason why what was handed over is none. That error is
/// thrown only when the number is used, so it arises inside the setter's own guard.
class LooseInteger {
public:
    template <std::integral T>
    LooseInteger(T integer) : text_(std::to_string(+integer)) {}

    /// Truncates toward zero.
    LooseInteger(double real);

    /// Reads decimal digits with optional white space, a sign, and single underscores between the digits.
    static LooseInteger parse(std::string_view text);
    static LooseInteger invalid(std::string reason);
    /// One beyond 64 bits whose digits are not to be had, for the reason given. It clamps and is out of range like any
    /// other; only its text throws std::invalid_argument, with that reason.
    static LooseInteger without_digits(bool negative, std::string reason);

    bool valid() const { return valid_; }

    /// In decimal. These four throw std::invalid_argument when there is no integer.
    const std::string& text() const;
    std::int64_t clamp(std::int64_t low, std::int64_t high) const;
    /// Throws std::out_of_range beyond 64 bits.
    std::int64_t value() const;
    /// The nearest real, and an infinite one beyond the range of reals.
    double real() const;

    /// For a message that repeats the argument as it was passed: "2.5" where the integer is 2.
    const std::string& as_written() const { return written_ ? *written_ : text(); }
    LooseInteger written_as(std::optional<std::string> form) && {
        written_ = std::move(form);
        return std::move(*this);
    }

private:
    LooseInteger(bool valid, std::string text) : valid_(valid), text_(std::move(text)) {}

    bool valid_ = true;
    /// -1 or 1 for one without digits, whose `text_` is then the reason.
    int sign_without_digits_ = 0;
    std::string text_;
    std::optional<std::string> written_;
};

}  // namespace kestrova
