#include "core/plans/state_checkers.h"

#include "core/foundation/keys.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using simulated::Answer;
using StateCheckers = PcTest;

TEST_F(StateCheckers, EachNeedsBothOfItsValuesAsIntegers) {
    using Values = simulated::Registry::Values;
    const struct {
        bool (*check)(Machine&);
        KeyPath key;
        Values passing;
        std::vector<Values> spoilers;
    } cases[] = {
        {check_dns_cache_optimization,
         keys::dns_cache_parameters,
         {{"MaxCacheEntryTtlLimit", 86400U}, {"NegativeCacheTime", 0U}},
         {{{"MaxCacheEntryTtlLimit", 86399U}}, {{"MaxCacheEntryTtlLimit", "86400"}}, {{"NegativeCacheTime", 1U}}}},
        {check_network_buffer_optimization,
         keys::afd_parameters,
         {{"DefaultReceiveWindow", 16384U}, {"DefaultSendWindow", OtherData{.qword = 1ULL << 32}}},
         {{{"DefaultReceiveWindow", 16383U}}, {{"DefaultSendWindow", 16383U}}, {{"DefaultSendWindow", OtherData{}}}}},
        {check_tcp_connection_optimization,
         keys::tcpip_parameters,
         {{"Tcp1323Opts", 3U}, {"SackOpts", 1U}},
         {{{"Tcp1323Opts", 4U}}, {{"SackOpts", 0U}}}},
    };
    for (const auto& [check, key, passing, spoilers] : cases) {
        SCOPED_TRACE(key.path);
        EXPECT_FALSE(check(machine));
        for (const Values& spoiler : spoilers) {
            pc.registry.put(key, passing);
            EXPECT_TRUE(check(machine));
            pc.registry.put(key, spoiler);
            EXPECT_FALSE(check(machine)) << spoiler.begin()->first;
        }
        pc.registry.erase(key);
        EXPECT_FALSE(check(machine));
    }
}

TEST_F(StateCheckers, TheDnsCacheAlsoNeedsItsServiceRunning) {
    pc.registry.put(keys::dns_cache_parameters, {{"MaxCacheEntryTtlLimit", 90000U}, {"NegativeCacheTime", 0U}});
    const std::pair<Answer, bool> cases[] = {
        {{.out = simulated::Bytes{"\xFF STATE : 4  RUNNING"}}, true},
        {{.out = "STATE : 1  STOPPED, not running"}, false},
        {{.status = 5, .out = "RUNNING"}, false},
        {{.failure = Answer::Failure::not_found}, false},
    };
    for (const auto& [answer, in_force] : each_row(cases)) {
        pc.commands.answer("sc query dnscache", answer);
        EXPECT_EQ(check_dns_cache_optimization(machine), in_force);
    }
}

}  // namespace
}  // namespace kestrova
