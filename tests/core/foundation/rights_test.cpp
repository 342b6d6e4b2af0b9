/*
 * Checks run_as_admin against a simulated shell: with rights it does nothing, without them it asks
 * for an elevated start and throws ExitRequest.
 */
#include "core/foundation/rights.h"

#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using testing::ElementsAre;

using RightsTest = ApplicationTest;

TEST_F(RightsTest, OnlyAProcessWithoutRightsStartsAnElevatedCopyAndExits) {
    run_as_admin(app);
    EXPECT_THAT(pc.system.journal(), testing::IsEmpty());

    pc.system.state.lock()->admin = false;
    EXPECT_THROW(run_as_admin(app), ExitRequest);
    // A module file is passed on as an argument to the executable, so the second request ends in
    // core.pyd.
    program.module_file = "core.pyd";
    EXPECT_THROW(run_as_admin(app), ExitRequest);

    const std::string request = "start_elevated " + program.executable;
    EXPECT_THAT(pc.system.journal(), ElementsAre(request, request + " core.pyd"));
}

TEST_F(RightsTest, AShellThatCannotBeAskedMeansNoRightsAndAPopUp) {
    pc.system.state.lock()->broken = {"is_admin", "start_elevated"};

    // Returns instead of throwing, since no elevated copy was started.
    run_as_admin(app);

    ASSERT_EQ(toolkit.popups.size(), 1U);
    EXPECT_EQ(toolkit.popups[0].kind, ui::Popup::Kind::error);
    EXPECT_THAT(toolkit.popups[0].texts,
                ElementsAre("Insufficient Permission", testing::HasSubstr("privileges: [WinError 127]")));
}

}  // namespace
}  // namespace kestrova
