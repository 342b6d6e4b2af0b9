#include "core/tuning/game/checkers.h"

#include <functional>

#include "core/tuning/game/latency_profiles.h"
#include "core/tuning/game/multimedia.h"
#include "tests/core/tuning/game/fixture.h"

namespace kestrova {
namespace {

class Checkers : public GameTest {
protected:
    struct Change {
        KeyPath key;
        std::string name;
        RegistryValue data;
        bool still_holds = false;
    };

    /// The check holds now, and answers as each change says when that one alone is made. It needs every value named.
    void expect_answers(const std::function<bool()>& check, const std::vector<Change>& changes) {
        EXPECT_TRUE(check());
        for (const auto& [key, name, data, still_holds] : changes) {
            const RegistryValue before = pc.registry.value(key, name).value();
            pc.registry.put(key, {{name, data}});
            EXPECT_EQ(check(), still_holds) << name;
            pc.registry.open(key, Access::write).remove(name);
            EXPECT_FALSE(check()) << "without " << name;
            pc.registry.put(key, {{name, before}});
        }
    }
};

TEST_F(Checkers, KnockbackDelayOptimization) {
    set_minecraft_kb_delay_optimization(machine, true);
    set_network_throttling(machine, true);
    pc.registry.put(keys::tcpip_parameters, {{"TcpDelAckTicks", 8U}, {"InitialRtt", 12000U}});

    expect_answers([&] { return check_minecraft_kb_delay_optimization(machine); },
                   {{keys::games_task, "Scheduling Category", "idle"},
                    {keys::games_task, "SFIO Priority", "Normal"},
                    {keys::games_task, "Background Only", 1U},
                    {keys::games_task, "Priority", "0"},
                    {keys::games_task, "GPU Priority", 2U},
                    {keys::games_task, "Clock Rate", 51U},
                    {keys::system_profile, "NetworkThrottlingIndex", 10U},
                    {keys::system_profile, "NetworkThrottlingIndex", 1U, true},
                    {keys::system_profile, "SystemResponsiveness", 10U},
                    {keys::tcpip_parameters, "TcpDelAckTicks", 7U},
                    {keys::tcpip_parameters, "InitialRtt", 11999U},
                    {keys::tcpip_parameters, "InitialRtt", OtherData{.qword = 1ULL << 32}, true}});
}

TEST_F(Checkers, ExtremeDelay) {
    set_extreme_delay_profile(machine, guid, "", true);
    pc.registry.put(keys::tcpip_parameters, {{"InitialRtt", 16000U}});
    pc.registry.put(keys::games_task, {{"Clock Rate", 25U}});
    pc.registry.put(policy("game.exe"), {{"Do not use Nagle", "0"}});

    expect_answers([&] { return check_extreme_delay_profile(machine, guid, "game"); },
                   {{keys::tcpip_parameters, "TcpDelAckTicks", 15U},
                    {keys::tcpip_parameters, "TcpDelAckTicks", "16"},
                    {keys::tcpip_parameters, "InitialRtt", 15999U},
                    {keys::tcpip_parameters, "TcpNoDelay", 1U},
                    {interface_key, "TcpAckFrequency", 1U},
                    {keys::games_task, "Clock Rate", 26U},
                    {keys::games_task, "Clock Rate", "25"},
                    {policy("game.exe"), "Do not use Nagle", "1"},
                    {policy("game.exe"), "Do not use Nagle", 0U, true}});
    EXPECT_FALSE(check_extreme_delay_profile(machine, guid));
}

TEST_F(Checkers, ExtremeLowLatencyTakesAnyOneOfThePolicies) {
    for (const std::string executable : {"game.exe", "javaw.exe", "java.exe"}) {
        pc.reset();
        set_extreme_low_latency_profile(machine, guid, "", true);
        pc.registry.erase(policy("javaw.exe"));
        pc.registry.put(policy("java.exe"), {{"DSCP Value", "8"}});
        pc.registry.put(policy(executable), expedited);

        expect_answers([&] { return check_extreme_low_latency_profile(machine, guid, "game"); },
                       {{interface_key, "TcpNoDelay", 0U},
                        {interface_key, "TcpAckFrequency", 2U},
                        {policy(executable), "Do not use Nagle", "0"},
                        {policy(executable), "DSCP Value", 46U, true}});
    }
}

TEST_F(Checkers, ANameThatLeadsToAnotherKeyOrARefusalIsNo) {
    set_extreme_low_latency_profile(machine, guid, "", true);
    ASSERT_TRUE(check_extreme_low_latency_profile(machine, guid));

    EXPECT_FALSE(check_extreme_low_latency_profile(machine, guid, R"(other\game)"));
    EXPECT_FALSE(check_extreme_low_latency_profile(machine, guid + '\\'));
    pc.registry.deny_reading(interface_key);
    EXPECT_FALSE(check_extreme_low_latency_profile(machine, guid));
}

}  // namespace
}  // namespace kestrova
