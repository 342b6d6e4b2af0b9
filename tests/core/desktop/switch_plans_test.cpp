#include "core/desktop/switch_plans.h"

#include "core/tuning/game/qos.h"
#include "tests/core/desktop/desktop_fixture.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

class ApplyAll : public DesktopTest {
protected:
    /// The value of that name, under whichever key, as a text; or else the global TCP setting of that name.
    std::string held(const std::string& name) {
        for (const auto& [key, values] : pc.registry.snapshot()) {
            if (!values.contains(name) || contains(key, simulated::wireless_adapter.guid)) continue;
            const auto* text = std::get_if<std::string>(&values.at(name));
            return text ? *text : std::to_string(std::get<std::uint32_t>(values.at(name)));
        }
        return pc.commands.network.lock()->tcp_global[name];
    }
};

const struct {
    std::string box;
    std::string setting;
    std::string ticked;
    std::string off;
} box_effects[] = {
    {"-TCP_NODELAY-", "TcpNoDelay", "1", "0"},
    {"-TCP_ACK_FREQ-", "TcpAckFrequency", "1", "2"},
    {"-PING_OPTIMIZATIONS-", "MaxUserPort", "65534", ""},
    {"-THROTTLING-", "NetworkThrottlingIndex", "4294967295", "10"},
    {"-QOS_SCHEDULER-", "DSCP Value", "46", ""},
    {"-QOS_SCHEDULER-", "NonBestEffortLimit", "0", "1"},
    {"-AUTO_TUNING-", "autotuninglevel", "disabled", "normal"},
    {"-ECN-", "ecncapability", "disabled", "enabled"},
    {"-TIMESTAMPS-", "timestamps", "disabled", "enabled"},
    {"-CHIMNEY-", "chimney", "disabled", "enabled"},
    {"-SCALING-", "heuristics", "disabled", "enabled"},
    {"-MEDIA_SENSING-", "DisableMediaSense", "1", "0"},
    {"-RSS-", "rss", "enabled", "disabled"},
    {"-RSS-", "*RSS", "1", "0"},
    {"-RSC-", "rsc", "enabled", "disabled"},
    {"-SYSTEM_RESPONSIVENESS-", "SystemResponsiveness", "0", "20"},
    {"-GAME_PRIORITY-", "Scheduling Category", "High", "Medium"},
    {"-MINECRAFT_KB_DELAY-", "Clock Rate", "50", "2500"},
    {"-EXTREME_DELAY-", "TcpDelAckTicks", "16", ""},
    {"-EXTREME_LOW_LAT-", "TcpDelAckTicks", "1", ""},
    {"-DELIVERY_OPTIMIZATION-", "DODownloadMode", "0", ""},
    {"-BACKGROUND_APPS-", "GlobalUserDisabled", "1", "0"},
    {"-NETBIOS-", "NetbiosOptions", "2", "0"},
    {"-LSO-", "*LsoV2IPv4", "0", "1"},
    {"-INTERRUPT_MODERATION-", "*InterruptModeration", "0", "1"},
    {"-TCP_CHECKSUM_OFFLOAD-", "*TCPChecksumOffloadIPv4", "0", "3"},
    {"-UDP_CHECKSUM_OFFLOAD-", "*UDPChecksumOffloadIPv4", "0", "3"},
    {"-DNS_CACHE_OPTIMIZATION-", "MaxCacheEntryTtlLimit", "86400", ""},
    {"-NETWORK_BUFFER_OPTIMIZATION-", "EnableDynamicBacklog", "1", ""},
    {"-TCP_CONNECTION_OPTIMIZATION-", "DefaultTTL", "64", "128"},
    {"-FAST_OPEN-", "fastopen", "enabled", "disabled"},
    {"-NONSACK_RTT-", "nonsackrttresiliency", "enabled", "disabled"},
    {"-MAX_SYNRETX-", "maxsynretransmissions", "5", "2"},
};

TEST_F(ApplyAll, EachBoxAloneDoesWhatItsLabelSaysAndUntickingUndoesIt) {
    toolkit.script = {enter("-MAX_SYNRETX_VAL-", "5"s)};
    for (const auto& each : each_row(box_effects)) {
        for (const bool ticked : {true, false}) {
            toolkit.script.insert(toolkit.script.end(),
                                  {enter(each.box, ticked), click("-APPLY_ALL-"), [=, this](Screen&) {
                                       EXPECT_EQ(held(each.setting), ticked ? each.ticked : each.off) << each.box;
                                   }});
        }
    }
    toolkit.script.insert(toolkit.script.end(), {enter("-TIMER_RESOLUTION-", true), click("-APPLY_ALL-")});
    play(toolkit.script);

    EXPECT_TRUE(machine.timer.get().TIMER_RESOLUTION_ENABLED);
    EXPECT_THAT(popups(), Each(StartsWith("Success")));
}

using ResetAll = ApplyAll;

TEST_F(ResetAll, LeavesEachSettingAsAnUntickedBoxDoes) {
    const std::map<std::string, std::string> exceptions{
        {"TcpNoDelay", ""}, {"TcpAckFrequency", ""}, {"rss", "enabled"}, {"*RSS", "1"}};
    ui::Values all_ticked{{"-QOS_APP-", "javaw.exe"s}};
    for (const auto& each : each_row(box_effects)) {
        all_ticked[each.box] = true;
    }
    ASSERT_THAT(_apply_settings(machine, desktop::apply_all_plan(guid, "Ethernet", all_ticked, {46, 100, 25, 5})),
                IsEmpty());
    ASSERT_THAT(_apply_settings(machine, desktop::reset_all_plan(guid)), IsEmpty());

    for (const auto& [box, setting, ticked, off] : each_row(box_effects)) {
        EXPECT_EQ(held(setting), exceptions.contains(setting) ? exceptions.at(setting) : off) << setting;
    }
}

TEST_F(ApplyAll, AmongBoxesThatShareValuesTheLastTickedOneDecides) {
    const char* const boxes[] = {"-TCP_NODELAY-",           "-TCP_ACK_FREQ-",   "-QOS_SCHEDULER-",
                                 "-SYSTEM_RESPONSIVENESS-", "-GAME_PRIORITY-",  "-MINECRAFT_KB_DELAY-",
                                 "-EXTREME_DELAY-",         "-EXTREME_LOW_LAT-"};
    for (unsigned ticks = 0; ticks < 1u << std::size(boxes); ++ticks) {
        ui::Values values{{"-QOS_APP-", "game"s}};
        std::array<bool, std::size(boxes)> ticked{};
        for (std::size_t index = 0; index < ticked.size(); ++index) {
            values[boxes[index]] = ticked[index] = (ticks >> index) & 1;
        }
        SCOPED_TRACE(PrintToString(ticked));
        const Operations plan = desktop::apply_all_plan(guid, "Ethernet", values, {10, 100, 25, 2});
        ASSERT_EQ(plan.size(), 33u);
        ASSERT_THAT(_apply_settings(machine, plan), IsEmpty());

        const auto [nodelay, ack, qos, responsive, priority, kb, delay, low] = ticked;
        const bool extreme = delay || low;
        EXPECT_EQ(interface_value("TcpNoDelay"), RegistryValue((extreme ? low : nodelay) ? 1u : 0u));
        EXPECT_EQ(interface_value("TcpAckFrequency"), RegistryValue((extreme ? low : ack) ? 1u : 2u));
        EXPECT_EQ(held("TcpDelAckTicks"), low ? "1" : delay ? "16" : "");
        EXPECT_EQ(pc.registry.value(qos_policy_key("game"), "DSCP Value").value_or(""), RegistryValue(extreme ? "46"
                                                                                                      : qos   ? "10"
                                                                                                              : ""));
        EXPECT_EQ(held("SystemResponsiveness"), extreme || kb || responsive ? "0" : "20");
        EXPECT_EQ(held("Scheduling Category"), extreme ? "High" : kb ? "Idle" : priority ? "High" : "Medium");
        EXPECT_EQ(held("ecncapability"), extreme ? "disabled" : "enabled");
    }
}

}  // namespace
}  // namespace kestrova
