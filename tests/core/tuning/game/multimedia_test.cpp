/*
 * Checks the setters that write the multimedia system profile and the games task below it. They
 * take a flag that selects one of two sets of values, so switching off writes other numbers
 * instead of deleting. The tests cover the values written in both directions, which setters may
 * create a missing key, and how a refused write is reported. Several setters write the same
 * values, so the last one called decides what the system sees.
 */
#include "core/tuning/game/multimedia.h"

#include "tests/core/tuning/game/fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using namespace testing;
using Multimedia = GameTest;
using Setter = ResultPair (*)(Machine&, bool);

// SystemResponsiveness shows the overlap between setters: switched off, set_system_responsiveness
// leaves 10 and set_minecraft_kb_delay_optimization leaves 20.
TEST_F(Multimedia, EachSetterWritesItsOwnValuesInBothDirections) {
    const struct {
        Setter setter;
        bool enable;
        std::string msg;
        // Both lists are exact. An empty one, or task left out at the end of a row and so empty,
        // claims that the setter put nothing into that key.
        Values profile;
        Values task;
    } cases[] = {
        {set_network_throttling, true, "", {{"NetworkThrottlingIndex", 4294967295U}}},
        {set_network_throttling, false, "", {{"NetworkThrottlingIndex", 10U}}},
        {set_system_responsiveness, true, "", {{"SystemResponsiveness", 0U}}},
        {set_system_responsiveness, false, "", {{"SystemResponsiveness", 10U}}},
        {set_game_priority,
         true,
         "遊戲任務優先級設定已更新。",
         {},
         {{"Scheduling Category", "High"}, {"Priority", 8U}, {"GPU Priority", 8U}}},
        {set_game_priority,
         false,
         "遊戲任務優先級設定已更新。",
         {},
         {{"Scheduling Category", "Medium"}, {"Priority", 2U}, {"GPU Priority", 2U}}},
        {set_kb_delay_multimedia_profile,
         true,
         "遊戲多媒體排程器已設為 KB 延遲模式。",
         {},
         {{"Scheduling Category", "Idle"}, {"SFIO Priority", "Idle"}, {"Priority", 0U}, {"GPU Priority", 0U}}},
        {set_kb_delay_multimedia_profile,
         false,
         "遊戲多媒體排程器已設為 預設高效能模式。",
         {},
         {{"Scheduling Category", "High"}, {"SFIO Priority", "Normal"}, {"Priority", 8U}, {"GPU Priority", 8U}}},
        {set_minecraft_kb_delay_optimization,
         true,
         "Minecraft擊退延遲排程器已加強設定。",
         {{"SystemResponsiveness", 0U}},
         {{"Scheduling Category", "Idle"},
          {"SFIO Priority", "Idle"},
          {"Background Only", "True"},
          {"Priority", 0U},
          {"GPU Priority", 0U},
          {"Clock Rate", 50U}}},
        {set_minecraft_kb_delay_optimization,
         false,
         "Minecraft擊退延遲排程器已加強設定。",
         {{"SystemResponsiveness", 20U}},
         {{"Scheduling Category", "Medium"},
          {"SFIO Priority", "Normal"},
          {"Background Only", "True"},
          {"Priority", 2U},
          {"GPU Priority", 0U},
          {"Clock Rate", 2500U}}},
    };
    for (const auto& [setter, enable, msg, profile, task] : each_row(cases)) {
        // Clears the values of the previous row, which would otherwise show up in the exact
        // comparisons.
        pc.registry.erase(keys::system_profile);
        // Brings back the parent as well, and the rows need that: set_network_throttling fails
        // when the system profile key is missing, as the next test shows.
        pc.registry.put(keys::games_task);
        EXPECT_EQ(setter(machine, enable), (ResultPair{true, msg}));
        EXPECT_EQ(pc.registry.values(keys::system_profile), profile);
        EXPECT_EQ(pc.registry.values(keys::games_task), task);
    }
}

// Creation depends on the direction too: set_game_priority creates the key when enabling but fails
// on a missing one when disabling, while set_kb_delay_multimedia_profile creates it even when
// disabling.
TEST_F(Multimedia, OnlySomeSettersCreateAMissingKey) {
    const std::tuple<Setter, bool, bool> cases[] = {
        {set_network_throttling, true, false},
        {set_game_priority, true, true},
        {set_game_priority, false, false},
        {set_kb_delay_multimedia_profile, false, true},
        {set_minecraft_kb_delay_optimization, true, false},
    };
    // creates serves as the expected result and as the expected presence of the key, so a setter
    // that fails must not leave a key behind.
    for (const auto& [setter, enable, creates] : each_row(cases)) {
        pc.registry.erase(keys::system_profile);
        EXPECT_EQ(setter(machine, enable).success, creates);
        EXPECT_EQ(pc.registry.has(keys::system_profile), creates);
    }
}

// The text before the system error differs from setter to setter in wording and line breaks and is
// matched exactly; what follows the error code is left open.
TEST_F(Multimedia, ARefusalNamesTheSetting) {
    const std::pair<Setter, std::string> cases[] = {
        {set_network_throttling, "設定網路節流失敗：\n請以管理員身份執行程式\n錯誤: "},
        {set_system_responsiveness, "設定系統響應優先失敗：\n請以管理員身份執行程式\n錯誤: "},
        {set_game_priority, "設定遊戲優先級失敗：\n請以管理員身份執行程式\n錯誤: "},
        {set_kb_delay_multimedia_profile, "設定遊戲多imedia排程器失敗: "},
        {set_minecraft_kb_delay_optimization, "設定Minecraft擊退延遲優化時發生錯誤："},
    };
    // Denying the parent key is enough for the setters that write only to the games task: they are
    // refused too.
    pc.registry.deny(keys::system_profile);
    for (const auto& [setter, prefix] : each_row(cases)) {
        EXPECT_THAT(setter(machine, true), FieldsAre(false, StartsWith(prefix + "[WinError 5]")));
    }
}

}  // namespace
}  // namespace kestrova
