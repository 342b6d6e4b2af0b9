/*
 * Checks that the IPv4 dynamic port range is set through netsh for TCP and then UDP, and read back
 * from what netsh prints. Setting stops at the first refusal, while reading treats the protocols
 * separately and gives an empty range for one it cannot read.
 */
#include "core/tuning/tcp_global/dynamic_ports.h"

#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using testing::ElementsAre;
using testing::Pair;

using DynamicPorts = PcTest;

TEST_F(DynamicPorts, WhatIsSetIsReadBack) {
    const ResultPair updated{true, "IPv4 動態埠範圍已更新。"};
    const auto both = [](DynamicPortRange range) { return ElementsAre(Pair("tcp", range), Pair("udp", range)); };

    // The defaults start at 1024 and take 64511 ports, so the last one is 1024 + 64511 - 1 =
    // 65534.
    EXPECT_EQ(step<set_dynamic_port_range_ipv4>("", true).run(machine), updated);
    EXPECT_THAT(pc.commands.lines(), ElementsAre("netsh interface ipv4 set dynamicport tcp start=1024 num=64511",
                                                 "netsh interface ipv4 set dynamicport udp start=1024 num=64511"));
    EXPECT_THAT(read_ipv4_dynamic_port_range(machine), both({1024, 64511}));

    // Switching off ignores the 5000 and 100 passed in and sets 49152 with 16384 ports, which ends
    // at 65535.
    EXPECT_EQ(set_dynamic_port_range_ipv4(machine, false, 5000, 100), updated);
    EXPECT_THAT(read_ipv4_dynamic_port_range(machine), both({49152, 16384}));
}

// A refused TCP call means UDP is never tried. The numbers go to netsh as given, even -1 or one
// beyond 64 bits, and netsh is left to refuse them.
TEST_F(DynamicPorts, TheFirstRefusalEndsTheChange) {
    const LooseInteger huge = LooseInteger::parse("100000000000000000000");
    pc.commands.answer("dynamicport tcp", {.status = 1, .err = " Too many. \r\n"});
    EXPECT_EQ(set_dynamic_port_range_ipv4(machine, true, -1, huge),
              (ResultPair{false, "設定 IPv4 動態埠範圍失敗：Too many."}));
    EXPECT_THAT(pc.commands.lines(),
                ElementsAre("netsh interface ipv4 set dynamicport tcp start=-1 num=100000000000000000000"));

    pc.reset();
    pc.commands.answer("dynamicport udp", {.status = 1, .out = "Refused."});
    // Only the error stream is quoted, so "Refused." on standard output yields the text for an
    // unknown error.
    EXPECT_EQ(set_dynamic_port_range_ipv4(machine, true, 2000, 300),
              (ResultPair{false, "設定 IPv4 動態埠範圍失敗：未知錯誤"}));
    // TCP was changed before UDP was refused and keeps its new range; there is no rollback.
    EXPECT_EQ(read_ipv4_dynamic_port_range(machine).at("tcp"), DynamicPortRange(2000, 300));
}

// The first row reads {10, 2}: "none" has no digits and is passed over, case does not matter, the
// colon may follow on the next line, 010 is decimal, the digits end at the x, and the later 3
// loses to the first match. The other rows give nothing: a label found only on the error stream, a
// failed status, a number too long to hold and a missing netsh.
TEST_F(DynamicPorts, EachProtocolIsReadOnItsOwn) {
    const std::pair<simulated::Answer, std::optional<DynamicPortRange>> cases[]{
        {{.out = "Start Port: none\r\nSTART PORT\r\n:010\r\nnumber of ports:2x\r\nStart Port : 3"}, {{10, 2}}},
        {{.out = "Start Port : 1\r\n", .err = "Number of Ports : 2"}, std::nullopt},
        {{.status = 1, .out = "Start Port : 1\r\nNumber of Ports : 2"}, std::nullopt},
        {{.out = "Number of Ports : 2\r\nStart Port : " + std::string(1'000'000, '9')}, std::nullopt},
        {{.failure = simulated::Answer::Failure::not_found}, std::nullopt},
    };
    for (const auto& [answer, range] : each_row(cases)) {
        pc.commands.answer("dynamicport tcp", answer);
        // UDP still shows its range in every row, so a failed TCP read must not end the whole
        // reading.
        EXPECT_THAT(read_ipv4_dynamic_port_range(machine),
                    ElementsAre(Pair("tcp", range), Pair("udp", DynamicPortRange(49152, 16384))));
    }
}

}  // namespace
}  // namespace kestrova
