/*
 * Checks how process priority and CPU affinity are set by building PowerShell scripts and reading
 * their output. Priority takes one script that changes the processes and prints how many it found,
 * with WMIC as a fallback. Affinity takes one script that lists process identifiers and then
 * another for each identifier. Names and identifiers end up inside script text, so the tests pin
 * their quoting and filtering exactly. A process that is not running is reported as a successful
 * skip.
 */
#include "core/tuning/game/processes.h"

#include "tests/core/tuning/game/fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace testing;
using Priority = GameTest;
using Affinity = GameTest;

TEST_F(Priority, IsSetForBothJavaExecutablesByDefault) {
    // The count comes back as text with a line end, which has to be stripped before "2" is read as
    // a number.
    pc.commands.answer("PriorityClass", {.out = "2\r\n"});

    EXPECT_EQ(boost_process_priority_if_running(machine),
              (ResultPair{true, "已將 javaw, java 優先級設為 High（2 個進程）。"}));
    EXPECT_THAT(scripts(), ElementsAre("$names=@('javaw','java'); $set='High'; $found=0; foreach($n in $names){ "
                                       "$p=Get-Process -Name $n -ErrorAction SilentlyContinue; if($p){ $p | "
                                       "ForEach-Object { $_.PriorityClass=$set }; $found += $p.Count } }; "
                                       "Write-Output $found"));
}

// The .exe suffix goes whatever its case, then blanks around the name. javaw brings java along,
// java is not listed twice, and a name with nothing left falls back to the default pair. An
// unknown class becomes High. Quotes are doubled, the curly one too, because PowerShell also
// accepts it as the delimiter of a string.
TEST_F(Priority, NamesAndClassesAreNormalised) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"JavaW.EXE", "REALTIME", "$names=@('JavaW','java'); $set='Realtime';"},
        {" java .exe", "belownormal", "$names=@('java'); $set='BelowNormal';"},
        {".exe", "'; exit", "$names=@('javaw','java'); $set='High';"},
        {"it's‘", "normal", "$names=@('it''s‘‘'); $set='Normal';"},
    };
    for (const auto& [name, priority, beginning] : each_row(cases)) {
        // The result is ignored on purpose: no count is answered here, and only the start of the
        // script matters.
        boost_process_priority_if_running(machine, name, priority);
        EXPECT_THAT(scripts().back(), StartsWith(beginning));
    }
}

// The whole output must be a number above zero, so "2 processes" is not read as 2. The first call
// runs before any answer is set up.
TEST_F(Priority, AnythingButAPositiveCountIsASkip) {
    const ResultPair skipped{true, "未偵測到 javaw, java，優先級提升已跳過。"};
    EXPECT_EQ(boost_process_priority_if_running(machine), skipped);
    for (const char* out : {"", "00", "-1", "2 processes"}) {
        pc.commands.answer("PriorityClass", {.out = out});
        EXPECT_EQ(boost_process_priority_if_running(machine), skipped) << out;
    }
}

// A PowerShell that is present but refused ends in a skip with the system error; WMIC is tried
// only when PowerShell cannot be found.
TEST_F(Priority, WmicServesOnlyWherePowerShellIsMissing) {
    pc.commands.answer("powershell", {.failure = Failure::refused});
    EXPECT_THAT(boost_process_priority_if_running(machine),
                FieldsAre(true, StartsWith("提升進程優先級已跳過：[WinError 5]")));

    pc.commands.answer("powershell", {.failure = Failure::not_found});
    EXPECT_EQ(boost_process_priority_if_running(machine, "javaw", "IDLE"),
              (ResultPair{true, "已嘗試以 WMIC 將 javaw, java 優先級設為 IDLE。如無進程則自動跳過。"}));
    // WMIC gets the class as a number, 64 for IDLE, and full executable names, so the .exe
    // stripped for PowerShell is put back.
    EXPECT_EQ(pc.commands.journal().back(),
              (Words{"wmic", "process", "where", "name='javaw.exe' or name='java.exe'", "call", "setpriority", "64"}));

    pc.commands.answer("wmic", {.failure = Failure::not_found});
    EXPECT_EQ(boost_process_priority_if_running(machine, R"(a\'b)"),
              (ResultPair{true, "系統無 PowerShell/WMIC 或受限制，已跳過進程優先級提升。"}));
    // The backslash becomes two and the quote gets one in front, which turns a\'b into a\\\'b
    // inside the quoted name. The journal keeps the call although wmic was not found.
    EXPECT_EQ(pc.commands.journal().back()[3], R"(name='a\\\'b.exe')");
}

// Identifiers are split at white space and pasted into the next script, so a word that is not made
// of digits alone is dropped. The message shows the mask in hexadecimal and the scripts in
// decimal: 0xf0 is 240.
TEST_F(Affinity, BindsEachProcessAndTakesOnlyDigitsForIdentifiers) {
    pc.commands.answer(".Id", {.out = "120\r\n1);Stop-Computer;(\r\n4400 8\r\n"});

    EXPECT_EQ(set_process_affinity(machine, "it's.exe", "high_perf_core"),
              (ResultPair{true, "已嘗試將 it's.exe 綁定到 CPU (Mask: 0xf0)。"}));
    EXPECT_THAT(scripts(), ElementsAre("(Get-Process -Name 'it''s' -ErrorAction SilentlyContinue).Id",
                                       "$(Get-Process -Id 120).ProcessorAffinity=240",
                                       "$(Get-Process -Id 4400).ProcessorAffinity=240",
                                       "$(Get-Process -Id 8).ProcessorAffinity=240"));
}

// high_perf_core leaves out the lower half, rounded down: with 5 processors it skips 2 and sets
// bits 2 to 4, 4 + 8 + 16 = 28 or 0x1c. Counts above 64 are cut to 64 first, so 192 gives bits 32
// to 63. The scripts get the mask as a signed 64-bit number, which is why 64 set bits are assigned
// as -1 while the message shows them unsigned.
TEST_F(Affinity, TheMaskFollowsTheProcessorsUpToSixtyFour) {
    const struct {
        std::uint32_t processors;
        std::optional<std::string_view> type;
        std::string shown;
        std::string assigned;
    } cases[] = {
        {1, "high_perf_core", "0x1", "1"},
        {5, "high_perf_core", "0x1c", "28"},
        {8, "p_cores_only", "0xff", "255"},
        {63, std::nullopt, "0x7fffffffffffffff", "9223372036854775807"},
        {64, std::nullopt, "0xffffffffffffffff", "-1"},
        {192, "high_perf_core", "0xffffffff00000000", "-4294967296"},
    };
    pc.commands.answer(".Id", {.out = "7"});
    for (const auto& [processors, type, shown, assigned] : each_row(cases)) {
        pc.system.state.lock()->processor_count = processors;
        EXPECT_THAT(set_process_affinity(machine, "javaw.exe", type).msg, HasSubstr("(Mask: " + shown + ")"));
        EXPECT_THAT(scripts().back(), EndsWith("=" + assigned));
    }
}

TEST_F(Affinity, NoProcessIsASkipAndNoProcessorCountAFailure) {
    EXPECT_EQ(set_process_affinity(machine, "javaw.exe", std::nullopt),
              (ResultPair{true, "未找到進程 javaw.exe，跳過 CPU 綁定。"}));

    pc.commands.answer(".Id", {.out = "7"});
    pc.system.state.lock()->processor_count = 0;
    EXPECT_THAT(set_process_affinity(machine, "javaw.exe", std::nullopt),
                FieldsAre(false, StartsWith("設定進程 CPU 親和性失敗: ")));
    // Holds for both calls: the missing processor count must stop the second one before a script
    // assigns a mask.
    EXPECT_THAT(scripts(), Each(EndsWith(".Id")));
}

}  // namespace
}  // namespace kestrova
