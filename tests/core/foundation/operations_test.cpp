/*
 * Runs lists of steps through _apply_settings and checks that a failed or throwing step gives one
 * "name: message" line without stopping the rest, while an ExitRequest does stop them.
 */
#include "core/foundation/operations.h"

#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using testing::ElementsAre;

ResultPair report(Machine& machine, std::string_view text, bool success) {
    machine.console.print(text);
    return {success, std::string(text)};
}

ResultPair break_down(Machine&) {
    // The braces must come out unchanged, which shows that the message is not used as a format
    // string.
    throw std::runtime_error("broke {}");
}

ResultPair request_exit(Machine&) {
    throw ExitRequest{};
}

ResultPair show_numbers(Machine&, const Number& first, const LooseInteger& second, std::int64_t third) {
    return {true, number_text(first) + ' ' + second.text() + ' ' + std::to_string(third)};
}

}  // namespace

// Fills the last two parameters, second and third. The specialization cannot stand in the unnamed
// namespace, and must come before the first step<show_numbers> that relies on it.
template <>
inline const auto default_arguments<show_numbers> = std::tuple{2, 3};

namespace {

using OperationsTest = PcTest;

TEST_F(OperationsTest, EveryStepRunsAndEachFailureGivesOneLine) {
    const Operations operations{
        step<report>("first", "refused", false),
        step<break_down>("second"),
        step<report>("third", "skipped", true),
        step<report>("fourth", "", false),
    };
    EXPECT_THAT(_apply_settings(machine, operations), ElementsAre("first: refused", "second: broke {}", "fourth: "));
    EXPECT_THAT(pc.console.lines(), ElementsAre("refused", "skipped", ""));
}

TEST_F(OperationsTest, AnExitRequestEndsTheRun) {
    EXPECT_THROW(_apply_settings(machine, {step<request_exit>("exit"), step<report>("later", "ran", true)}),
                 ExitRequest);
    EXPECT_THAT(pc.console.lines(), testing::IsEmpty());
}

TEST_F(OperationsTest, AStepKeepsItsArgumentsAsWrittenAndTakesTheRestFromTheDefaults) {
    const Step short_form = step<show_numbers>("numbers", 1.0);
    EXPECT_EQ(short_form.func, setter_id<show_numbers>());
    EXPECT_NE(short_form.func, setter_id<report>());
    // Only the written argument is stored, as a double; 2 and 3 join when the step runs.
    EXPECT_THAT(short_form.args, ElementsAre(testing::VariantWith<double>(1.0)));
    EXPECT_EQ(short_form.run(machine).msg, "1.0 2 3");
    EXPECT_EQ(step<show_numbers>("numbers", 1, 7).run(machine).msg, "1 7 3");
}

}  // namespace
}  // namespace kestrova
