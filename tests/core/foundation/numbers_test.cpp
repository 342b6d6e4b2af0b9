/*
 * Pins down how numbers are printed, truncated, rounded and parsed, and how LooseInteger holds
 * whole numbers beyond 64 bits and puts off its errors.
 */
#include "core/foundation/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/rows.h"

namespace kestrova {
namespace {

TEST(Numbers, TheirTextShowsTheirKind) {
    const std::pair<Number, const char*> cases[] = {{1, "1"},          {1.0, "1.0"},          {0.5, "0.5"},
                                                    {-20.0, "-20.0"},  {1e16, "1e+16"},       {1e-5, "1e-05"},
                                                    {HUGE_VAL, "inf"}, {-std::nan(""), "nan"}};
    for (const auto& [number, text] : each_row(cases)) {
        EXPECT_EQ(number_text(number), text);
    }
}

TEST(Numbers, TruncationRefusesWhatFitsNoInteger) {
    EXPECT_EQ(truncate(-10.9), -10);
    // 2^63 is one more than the largest signed 64-bit integer, and so the smallest positive double
    // that must be refused.
    for (const double real : {0x1p63, -1e19, HUGE_VAL, std::nan("")}) {
        EXPECT_THROW(truncate(real), std::out_of_range) << real;
    }
}

TEST(Numbers, RoundingGoesByTheExactValue) {
    // The double nearest to 2.675 lies just below it, so it rounds down; 19.25 and 19.75 are exact
    // ties and go to the even digit, 2 and 8.
    EXPECT_EQ(round_to(2.675, 2), 2.67);
    EXPECT_EQ(round_to(19.25, 1), 19.2);
    EXPECT_EQ(round_to(19.75, 1), 19.8);
}

TEST(Numbers, OnlyFiniteDecimalsParse) {
    EXPECT_EQ(parse_real(" +80.5 "), 80.5);
    EXPECT_EQ(parse_real("-1e2"), -100);
    for (const char* text : {"", "nan", "inf", "1e999", "--1", "0x10", "80ms"}) {
        EXPECT_EQ(parse_real(text), std::nullopt) << text;
    }
}

TEST(LooseInteger, KeepsEveryDigitAndStillClamps) {
    EXPECT_EQ(LooseInteger::parse(" +0_046\n").value(), 46);
    EXPECT_EQ(LooseInteger(-0.9).text(), "0");
    EXPECT_EQ(LooseInteger(true).text(), "1");
    EXPECT_EQ(LooseInteger(1e20).text(), "100000000000000000000");
    // Clamping works on the full value, so 1e20 gives 8, where value() must throw because no
    // 64-bit integer holds it.
    EXPECT_EQ(LooseInteger(1e20).clamp(1, 8), 8);
    EXPECT_EQ(LooseInteger::parse("-99999999999999999999").clamp(1, 8), 1);
    EXPECT_THROW(LooseInteger(1e20).value(), std::out_of_range);
}

TEST(LooseInteger, WhatIsNoIntegerFailsOnlyWhenUsed) {
    // Building these throws nothing; the error waits for the first use.
    for (const LooseInteger& bad : {LooseInteger::parse(""), LooseInteger::parse("1.5"), LooseInteger::parse("1__0"),
                                    LooseInteger::parse("- 1"), LooseInteger(std::nan(""))}) {
        EXPECT_THROW(bad.clamp(1, 8), std::invalid_argument);
    }
}

}  // namespace
}  // namespace kestrova
