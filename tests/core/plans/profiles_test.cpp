#include "core/plans/profiles.h"

#include "core/foundation/keys.h"
#include "core/plans/setters.h"
#include "tests/core/plans/steps.h"
#include "tests/support/fixtures.h"

namespace kestrova {
namespace {

using testing::IsEmpty;
using testing::IsSupersetOf;
using Values = simulated::Registry::Values;
using Profiles = PcTest;

TEST_F(Profiles, EachLeavesItsOwnSettingsOnAFreshPc) {
    const struct {
        std::string_view key;
        std::size_t steps;
        Values interface;
        Values stack;
        Values driver;
        std::string timestamps;
    } cases[] = {
        {"-PROFILE_RECOMMENDED-",
         24,
         {{"TcpNoDelay", 1U}, {"TcpAckFrequency", 1U}},
         {{"TcpDelAckTicks", 5U}, {"TcpMaxConnectRetransmissions", 7U}, {"TcpWindowSize", 65536U}},
         {{"*LsoV2IPv4", "0"}, {"*ReceiveBuffers", "1024"}, {"ITR", "0"}},
         "disabled"},
        {"-PROFILE_LOW_LATENCY-",
         26,
         {{"TcpNoDelay", 1U}, {"TcpAckFrequency", 1U}},
         {{"TcpDelAckTicks", 0U}, {"TcpMaxConnectRetransmissions", 6U}, {"InitialRto", 700U}},
         {{"*LsoV2IPv4", "0"}, {"*ReceiveBuffers", "512"}, {"ITR", "0"}},
         "enabled"},
        {"-PROFILE_STABILITY-",
         22,
         {{"TcpNoDelay", 0U}, {"TcpAckFrequency", 2U}},
         {{"TcpDelAckTicks", 4U}, {"TcpMaxConnectRetransmissions", 7U}, {"InitialRto", 1200U}},
         {{"*LsoV2IPv4", "1"}, {"*ReceiveBuffers", "4096"}, {"*EEE", "0"}},
         "enabled"},
        {"-PROFILE_KB_DELAY-",
         20,
         {{"TcpNoDelay", 0U}, {"TcpAckFrequency", 2U}},
         {{"TcpDelAckTicks", 10U}, {"TcpMaxConnectRetransmissions", 6U}, {"InitialRto", 900U}},
         {{"*LsoV2IPv4", "1"}, {"*ReceiveBuffers", "4096"}, {"*EEE", "0"}},
         "enabled"},
    };
    const Values shared_stack{{"TcpMaxDupAcks", 1U}, {"SackOpts", 1U}, {"TcpTimedWaitDelay", 30U}};

    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.key);
        pc.reset();
        const FixedProfile* profile = find_fixed_profile(expected.key);
        ASSERT_NE(profile, nullptr);
        const Operations operations = profile->build(guid);
        EXPECT_EQ(operations.size(), expected.steps);

        EXPECT_THAT(_apply_settings(machine, operations), IsEmpty());

        EXPECT_THAT(pc.registry.values(keys::tcpip_interface(guid)), IsSupersetOf(expected.interface));
        EXPECT_THAT(pc.registry.values(keys::tcpip_parameters), IsSupersetOf(expected.stack));
        EXPECT_THAT(pc.registry.values(keys::tcpip_parameters), IsSupersetOf(shared_stack));
        EXPECT_THAT(pc.registry.values(simulated::adapter_class_subkey(0)), IsSupersetOf(expected.driver));
        const std::map<std::string, std::string> global{
            {"timestamps", expected.timestamps}, {"autotuninglevel", "disabled"}, {"rsc", "disabled"},
            {"ecncapability", "enabled"},        {"congestionprovider", "cubic"}, {"nonsackrttresiliency", "enabled"}};
        EXPECT_THAT(pc.commands.network.get().tcp_global, IsSupersetOf(global));
    }
}

TEST_F(Profiles, LowLatencyClearsEarlierTuningBeforeItWritesItsOwn) {
    ASSERT_THAT(_apply_settings(machine, apply_profile_recommended(guid)), IsEmpty());
    ASSERT_TRUE(set_extreme_delay_profile(machine, guid, "javaw.exe", true).success);

    EXPECT_THAT(_apply_settings(machine, apply_profile_extreme_low_latency(guid)), IsEmpty());

    EXPECT_THAT(pc.registry.values(keys::tcpip_interface(guid)),
                IsSupersetOf(Values{{"TcpNoDelay", 1U}, {"TcpAckFrequency", 1U}}));
    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "TcpDelAckTicks"), RegistryValue(0U));
    EXPECT_EQ(pc.registry.value(keys::tcpip_parameters, "TcpNoDelay"), std::nullopt);
    EXPECT_FALSE(pc.registry.has(qos_policy_key("javaw.exe")));
    EXPECT_FALSE(pc.registry.has(qos_policy_key("java.exe")));
}

TEST_F(Profiles, StepsKeepTheirArgumentsAsWritten) {
    const auto arguments = [](const Operations& operations) {
        return arguments_of<set_timer_resolution, set_adapter_properties>(operations);
    };
    EXPECT_EQ(arguments(apply_profile_extreme_low_latency("")), "true 0.5 | '' true true true true");
    EXPECT_EQ(arguments(apply_profile_maximum_stability("g")), "true 1.0 | 'g' false false false false 4096 4096");
    EXPECT_EQ(arguments(apply_profile_maximize_kb("g")), "true 1 | 'g' false false false false 4096 4096");
}

}  // namespace
}  // namespace kestrova
