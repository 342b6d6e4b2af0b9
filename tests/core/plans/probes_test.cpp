// Results are compared as JSON text, which shows the order of the keys and tells an integer from a real.

#include "core/plans/probes.h"

#include "platform/simulated/probe_clients.h"
#include "tests/support/fixtures.h"
#include "tests/support/rows.h"

namespace kestrova {
namespace {

using simulated::Answer;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr const char* measuring = "正在測量下載速度與 Bufferbloat...";
constexpr const char* ping_failure = R"({"avg_ms":null,"jitter_ms":0,"samples":[],"error":")";

class Probes : public PcTest {
protected:
    void echo(const std::vector<int>& times) {
        std::string out;
        for (const int time : times) {
            out += "Reply from 10.0.0.1: bytes=32 time=" + std::to_string(time) + "ms TTL=64\n";
        }
        pc.commands.answer("ping", {.out = out});
    }

    std::string profile() { return measure_network_profile(machine, &game, &speed, game.known_host, 2).dump(); }

    simulated::GameStatusClient game;
    simulated::SpeedTestClient speed;
};

TEST_F(Probes, PingReadsWholeMillisecondsInEitherLanguage) {
    const std::string out =
        "Reply: TIME=40ms\nRequest timed out.\n回覆自 10.0.0.1: 時間<1ms\n時間=<12ms\ntime=23 ms\ntime=2.5ms\n"
        "time=99999999999999999999ms\nruntime, time15m time=9ms\nround trip times in milli-seconds:\nAverage = 17ms\n";
    pc.commands.answer("ping", {.status = 1, .out = out});

    EXPECT_EQ(_measure_ping(machine, "host", 4, 900).dump(),
              R"({"avg_ms":17.0,"jitter_ms":3,"samples":[40,1,12,15],"raw":)" + Json(out).dump() + "}");
    EXPECT_THAT(pc.commands.lines(), ElementsAre("ping -4 host -n 4 -w 900"));
}

TEST_F(Probes, PingJitterIsThe95thPercentileLessTheMedian) {
    // In order, the median of these twenty is the 10th, 27, and the 95th percentile the 19th, 70. No other two of
    // them lie 43 apart.
    echo({31, 90, 12, 44, 27, 18, 70, 23, 15, 38, 52, 20, 11, 35, 60, 25, 14, 29, 16, 41});
    const Json ping = _measure_ping(machine, "host", 20, 900);

    EXPECT_EQ(ping["jitter_ms"].dump(), "43");
    EXPECT_EQ(ping["avg_ms"], 33.55);

    // On 101 samples, each percentile is one sample in a hundred: time i * (1000 + i) for i from 0 to 100, out of
    // order. Only the 96th (95 * 1095) and the 51st (50 * 1050) of them lie 51525 apart.
    std::vector<int> times;
    for (int step = 0; step <= 100; ++step) {
        const int i = step * 37 % 101;
        times.push_back(i * (1000 + i));
    }
    echo(times);
    EXPECT_EQ(_measure_ping(machine, "host", 101, 900)["jitter_ms"].dump(), "51525");
}

TEST_F(Probes, PingTellsASilentHostFromACommandThatFailed) {
    echo({});
    EXPECT_EQ(_measure_ping(machine, "host", 1, 1).dump(), R"({"avg_ms":null,"jitter_ms":0,"samples":[],"raw":""})");

    for (const Answer& answer :
         each_row({Answer{.failure = Answer::Failure::not_found}, Answer{.out = simulated::Bytes{"\xFF"}}})) {
        pc.commands.answer("ping", answer);
        EXPECT_THAT(_measure_ping(machine, "host", 1, 1).dump(), StartsWith(ping_failure));
    }
}

TEST_F(Probes, AHostThatReadsAsAnOptionNeverReachesPing) {
    for (const char* host : {"", "-t", "/t"}) {
        EXPECT_THAT(_measure_ping(machine, host, 1, 1).dump(), StartsWith(ping_failure)) << host;
    }
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

TEST_F(Probes, GameLatencyCountsUnansweredRequestsAsLoss) {
    game.latencies = {20.04, std::nullopt, 30.06, 25.0, std::nullopt, std::nullopt, std::nullopt};

    EXPECT_EQ(measure_game_latency(machine, &game, game.known_host, 7, 2.5).dump(),
              R"({"avg_ms":25.0,"jitter_ms":5.0,"loss_pct":57.1,"samples":[20.0,30.1,25.0],"successful":3,"total":7,)"
              R"("protocol":"Minecraft Ping","description":"官方 Server List Ping，最接近遊戲實際延遲"})");
    EXPECT_EQ(pc.console.lines(), std::vector<std::string>(4, "[Ping Error] no answer"));
    EXPECT_EQ(pc.system.journal(), std::vector<std::string>(7, "wait 200"));
    EXPECT_THAT(game.limits, Each(2.5));
}

TEST_F(Probes, GameLatencyWithoutAnyAnswer) {
    EXPECT_THAT(
        measure_game_latency(machine, &game, game.known_host, 2, 1).dump(),
        StartsWith(R"({"avg_ms":null,"jitter_ms":0,"loss_pct":100.0,"samples":[],"successful":0,"total":2,"p)"));
    EXPECT_THAT(measure_game_latency(machine, &game, game.known_host, 0, 1).dump(),
                StartsWith(R"({"avg_ms":null,"jitter_ms":0,"loss_pct":0.0,"samples":[],"successful":0,"total":0,"p)"));
    EXPECT_EQ(measure_game_latency(machine, &game, "elsewhere", 3, 1).dump(),
              R"({"avg_ms":null,"jitter_ms":null,"loss_pct":null,"samples":[],"successful":0,"total":3,)"
              R"("error":"no answer","protocol":"Minecraft Ping"})");
}

TEST_F(Probes, GameLatencyFallsBackToIcmpWithoutItsClient) {
    echo({10, 12, 15, 40});
    EXPECT_EQ(measure_game_latency(machine, nullptr, "host", 5, 2.5).dump(),
              R"({"avg_ms":19.2,"jitter_ms":3,"loss_pct":null,"samples":[10,12,15,40],"successful":4,"total":5,)"
              R"("protocol":"ICMP Ping","description":"系統 ICMP ping（mcstatus 不可用時的退回）"})");
    EXPECT_THAT(pc.commands.lines(), ElementsAre("ping -4 host -n 5 -w 2500"));
}

TEST_F(Probes, DownloadSpeedIsBitsOverTheTimeTaken) {
    simulated::DownloadClient client(pc.system);
    const auto measure = [&] { return _measure_download_speed(machine, client, "u", 15).dump(); };
    EXPECT_EQ(measure(), R"({"down_mbps":null,"error":"no answer","url":"u"})");
    EXPECT_THAT(client.journal, ElementsAre("u|Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36|15"));

    client.bytes = 10;
    EXPECT_EQ(measure(), R"({"down_mbps":80.0,"bytes":10,"elapsed":0.0,"url":"u"})");

    client.bytes = 10'000'000;
    client.duration = std::chrono::seconds(3);
    EXPECT_EQ(measure(), R"({"down_mbps":26.67,"bytes":10000000,"elapsed":3.0,"url":"u"})");
}

TEST_F(Probes, BufferbloatIsWhatTheLoadAddsAndNeverNegative) {
    game.latencies = {20, 30, 90, 90};
    speed.result = {"speed.example", 93'456'789};
    echo({60, 71});

    EXPECT_EQ(profile(),
              R"({"idle_avg_ms":25.0,"idle_jitter_ms":7.1,"loss_pct":0.0,"loaded_avg_ms":65.5,)"
              R"("loaded_jitter_ms":0,"bufferbloat_ms":40.5,"down_mbps":93.46,"protocol":"Minecraft Ping"})");
    EXPECT_EQ(speed.threads_asked, 4);
    EXPECT_THAT(pc.commands.lines(), ElementsAre("ping -4 speed.example -n 2 -w 5000"));
    EXPECT_THAT(pc.console.lines(), ElementsAre(measuring));

    EXPECT_THAT(profile(), testing::HasSubstr(R"("bufferbloat_ms":0,)"));
}

TEST_F(Probes, TypicalFiguresStandWhereNothingWasMeasured) {
    const std::string typical =
        R"({"idle_avg_ms":100.0,"idle_jitter_ms":20.0,"loss_pct":1.0,"loaded_avg_ms":200.0,)"
        R"("loaded_jitter_ms":50.0,"bufferbloat_ms":60.0,"down_mbps":10.0,"protocol":"ICMP Ping"})";
    EXPECT_EQ(measure_network_profile(machine, nullptr, nullptr, "host", 2).dump(), typical);
    EXPECT_THAT(pc.console.lines(), ElementsAre(measuring, StartsWith("Speedtest 測量失敗: ")));

    EXPECT_EQ(profile(), typical);
    EXPECT_THAT(pc.commands.journal(), IsEmpty());
}

TEST_F(Probes, ASilentSpeedTestServerStillGivesTheBandwidth) {
    game.latencies = {20};
    speed.result = {"speed.example", 5e7};
    echo({});

    EXPECT_EQ(profile(), R"({"idle_avg_ms":20.0,"idle_jitter_ms":0,"loss_pct":50.0,"loaded_avg_ms":null,)"
                         R"("loaded_jitter_ms":0,"bufferbloat_ms":0,"down_mbps":50.0,"protocol":"Minecraft Ping"})");
    EXPECT_THAT(pc.console.lines().back(), StartsWith("Speedtest 測量失敗: "));
}

}  // namespace
}  // namespace kestrova
