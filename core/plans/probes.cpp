/*
 * Measures latency, loss and bandwidth with the ping command and with clients for game status,
 * downloads and speed tests, and returns the figures as JSON objects. The network profile starts
 * out filled with typical figures, and each measurement overwrites what it obtains. The idle part
 * has to run before the loaded part, because bufferbloat is worked out from the idle average, or
 * estimated from the idle jitter, held in that same object. ICMP samples are whole milliseconds
 * read from the command's text, whereas game status samples are reals.
 */
#include "core/plans/probes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "core/foundation/numbers.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

constexpr const char* game_protocol = "Minecraft Ping";
constexpr const char* icmp_protocol = "ICMP Ping";
constexpr const char* probe_user_agent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";
// Waited after each status request, including failed ones and the last, so ten requests add two
// seconds.
constexpr std::chrono::milliseconds status_request_pause{200};
constexpr int speed_test_threads = 4;

/// Null without samples.
template <class Sample>
Json mean_of(const std::vector<Sample>& samples) {
    // Leaving early avoids dividing zero by zero.
    if (samples.empty()) return nullptr;
    // Summing as reals keeps the fraction of integer samples: 20 and 21 give 20.5.
    const auto add = [](double sum, Sample sample) { return sum + static_cast<double>(sample); };
    return std::accumulate(samples.begin(), samples.end(), 0.0, add) / static_cast<double>(samples.size());
}

/// Null and integers stay as they are.
Json to_tenths(const Json& figure) {
    return figure.is_number_float() ? Json(round_to(figure.get<double>(), 1)) : figure;
}

// Decimal megabits: 12,345,678 bits become 12.35.
double megabits(double bits) {
    return round_to(bits / 1'000'000, 2);
}

/// The 95th percentile less the median.
std::int64_t percentile_jitter(std::vector<std::int64_t> times) {
    // The vector is taken by value, so sorting leaves the caller's samples in the order in which
    // they arrived.
    if (times.empty()) return 0;
    std::ranges::sort(times);
    // Both indexes are rounded down. With ten times `last` is 9, so positions 8 and 4 are read:
    // 20, 21, 22, 23, 24, 25, 26, 27, 40, 90 give 40 - 24 = 16, and the outlier 90 has no effect.
    // A single time gives 0.
    const auto last = static_cast<double>(times.size() - 1);
    return times[static_cast<std::size_t>(last * 0.95)] - times[static_cast<std::size_t>(last * 0.5)];
}

/// The sample standard deviation.
Json deviation_jitter(const std::vector<double>& latencies) {
    // One sample would make the divisor below zero. The 0 is an integer, not a real, which is why
    // estimated_bufferbloat handles both kinds.
    if (latencies.size() < 2) return 0;
    const double mean = mean_of(latencies).get<double>();
    const auto add_square = [&](double sum, double latency) { return sum + (latency - mean) * (latency - mean); };
    const double squares = std::accumulate(latencies.begin(), latencies.end(), 0.0, add_square);
    return std::sqrt(squares / static_cast<double>(latencies.size() - 1));
}

/// The whole milliseconds of "time=23ms", "time<1ms" or "時間=23ms".
std::optional<std::int64_t> echo_time(std::string_view line) {
    // Rewriting the Chinese label to "time" lets one scan serve both languages.
    const std::string low = replace_all(replace_all(lower(line), "時間=", "time"), "時間", "time");
    // A "time" that no number and "m" follow is passed over and the search goes on. "Request timed
    // out." and "Approximate round trip times in milli-seconds:" thus give nothing, while
    // "time<1ms" counts as 1.
    for (std::string_view rest = low; skip_past(rest, "time");) {
        if (rest.starts_with('=') || rest.starts_with('<')) rest.remove_prefix(1);
        const std::string_view digits = leading(rest, decimal_digits);
        if (!digits.empty() && rest.substr(digits.size()).starts_with('m')) return leading_integer(digits);
    }
    return std::nullopt;
}

std::string ping_output(Machine& machine, const std::string& host, std::int64_t count, std::int64_t timeout_ms) {
    // `ping` would take such a host for an option.
    if (host.empty() || host.starts_with('-') || host.starts_with('/')) {
        throw std::invalid_argument("not a host name or address: '" + host + "'");
    }
    // `-4` keeps to IPv4, `-n` is the number of echoes and `-w` the wait for each reply in
    // milliseconds. The exit status is not consulted; lost echoes show up as lines without a time.
    const CommandResult result =
        machine.commands.run({"ping", "-4", host, "-n", std::to_string(count), "-w", std::to_string(timeout_ms)});
    // Garbled text might hide the time labels and pass for a host that never answers, so it is
    // made an error instead.
    if (!result.out.decoded || !result.err.decoded) {
        throw std::runtime_error("the output of ping cannot be read in the system's code page");
    }
    return result.out.text();
}

Json icmp_latency(Machine& machine, const std::string& host, std::int64_t count, double timeout) {
    // Seconds become milliseconds here, 5.0 giving 5000. The conversion happens before
    // _measure_ping is entered, so its handler does not catch a failure of it.
    const Json ping = _measure_ping(machine, host, count, truncate(timeout * 1000));
    // The loss stays null since it is not worked out for echoes. The jitter is the percentile
    // difference, not the deviation used for status requests, so the two are not directly
    // comparable.
    return {
        {"avg_ms", to_tenths(ping["avg_ms"])},
        {"jitter_ms", ping["jitter_ms"]},
        {"loss_pct", nullptr},
        {"samples", ping["samples"]},
        {"successful", ping["samples"].size()},
        {"total", count},
        {"protocol", icmp_protocol},
        {"description", "系統 ICMP ping（mcstatus 不可用時的退回）"},
    };
}

/// The latencies of those requests that were answered.
std::vector<double> request_statuses(Machine& machine, GameStatusClient::Server& server, std::int64_t count,
                                     double timeout) {
    std::vector<double> latencies;
    // A failed request is printed and leaves no entry, so the result may be shorter than `count`.
    // status_latency derives the loss from that gap.
    for (std::int64_t attempt = 0; attempt < count; ++attempt) {
        try {
            latencies.push_back(server.latency_ms(std::chrono::duration<double>(timeout)));
        } catch (const std::exception& error) {
            machine.console.print(std::string("[Ping Error] ") + error.what());
        }
        machine.system.wait(status_request_pause);
    }
    return latencies;
}

Json status_latency(const std::vector<double>& latencies, std::int64_t count) {
    const auto total = static_cast<double>(count);
    // Nine answers to ten requests give 10 percent. The test for a positive count avoids a
    // division by zero.
    const double loss_pct = count > 0 ? (total - static_cast<double>(latencies.size())) / total * 100 : 0.0;
    Json samples = Json::array();
    std::ranges::transform(latencies, std::back_inserter(samples), to_tenths);
    return {
        {"avg_ms", to_tenths(mean_of(latencies))},
        {"jitter_ms", to_tenths(deviation_jitter(latencies))},
        {"loss_pct", to_tenths(loss_pct)},
        {"samples", samples},
        {"successful", latencies.size()},
        {"total", count},
        {"protocol", game_protocol},
        {"description", "官方 Server List Ping，最接近遊戲實際延遲"},
    };
}

void measure_idle(Machine& machine, GameStatusClient& client, const std::string& host, std::int64_t count,
                  Json& profile) {
    try {
        const Json idle = measure_game_latency(machine, &client, host, count, default_status_timeout);
        // No request was answered or the lookup failed. Returning before the first write keeps the
        // typical figures together with their protocol label.
        if (idle["avg_ms"].is_null()) return;
        profile["idle_avg_ms"] = idle["avg_ms"];
        profile["idle_jitter_ms"] = idle["jitter_ms"];
        profile["loss_pct"] = idle["loss_pct"];
        profile["protocol"] = game_protocol;
    } catch (const std::exception& error) {
        machine.console.print(std::string("mcstatus 測量失敗，退回 ICMP: ") + error.what());
        const Json idle = _measure_ping(machine, host, count, default_ping_timeout_ms);
        if (!idle["avg_ms"].is_null()) profile["idle_avg_ms"] = idle["avg_ms"];
        profile["idle_jitter_ms"] = idle["jitter_ms"];
    }
}

/// What was written before a failure stays in the profile.
void measure_loaded(Machine& machine, SpeedTestClient* client, std::int64_t count, Json& profile) {
    machine.console.print("正在測量下載速度與 Bufferbloat...");
    if (!client) throw std::runtime_error("no speed-test client is installed");
    const SpeedTestClient::Result test = client->download(speed_test_threads);
    const Json loaded = _measure_ping(machine, test.host, count, default_ping_timeout_ms);

    // These are stored before the check for an echo, so the bandwidth survives a ping without
    // replies. The loaded average is then null in place of the typical figure.
    profile["down_mbps"] = megabits(test.bits_per_second);
    profile["loaded_avg_ms"] = loaded["avg_ms"];
    profile["loaded_jitter_ms"] = loaded["jitter_ms"];
    // The ping result has an "error" only if it failed outright; if it ran but no echo came back,
    // the fallback message is used.
    if (loaded["avg_ms"].is_null()) throw std::runtime_error(loaded.value("error", "no echo from " + test.host));

    // The idle average is a number in any case, since measure_idle never stores null there. With
    // 40 idle and 65 loaded the result is 25; a connection that is faster after the load counts as
    // 0.
    const double bufferbloat_ms = loaded["avg_ms"].get<double>() - profile["idle_avg_ms"].get<double>();
    profile["bufferbloat_ms"] = bufferbloat_ms > 0 ? Json(bufferbloat_ms) : Json(0);
}

// Three times the idle jitter, keeping the number's kind: 20.0 gives 60.0 and 4 gives 12. The
// argument must not be null.
Json estimated_bufferbloat(const Json& jitter_ms) {
    return jitter_ms.is_number_float() ? Json(3 * jitter_ms.get<double>()) : Json(3 * jitter_ms.get<std::int64_t>());
}

}  // namespace

Json _measure_ping(Machine& machine, const std::string& host, std::int64_t count, std::int64_t timeout_ms) {
    try {
        const std::string out = ping_output(machine, host, count, timeout_ms);
        std::vector<std::int64_t> times;
        for (const std::string& line : split(out, "\n")) {
            // Headings, summaries and timeouts hold no echo time, so the samples are the answered
            // echoes alone.
            if (const auto time = echo_time(line)) times.push_back(*time);
        }
        return {{"avg_ms", mean_of(times)}, {"jitter_ms", percentile_jitter(times)}, {"samples", times}, {"raw", out}};
    } catch (const std::exception& error) {
        return {{"avg_ms", nullptr}, {"jitter_ms", 0}, {"samples", Json::array()}, {"error", error.what()}};
    }
}

Json measure_game_latency(Machine& machine, GameStatusClient* client, const std::string& host, std::int64_t count,
                          double timeout) {
    if (!client) return icmp_latency(machine, host, count, timeout);
    try {
        // The host is looked up once for all requests. A failed lookup ends in the handler below,
        // while a single failed request is dealt with inside request_statuses and only raises the
        // loss.
        return status_latency(request_statuses(machine, *client->lookup(host), count, timeout), count);
    } catch (const std::exception& error) {
        return {
            {"avg_ms", nullptr}, {"jitter_ms", nullptr}, {"loss_pct", nullptr},   {"samples", Json::array()},
            {"successful", 0},   {"total", count},       {"error", error.what()}, {"protocol", game_protocol},
        };
    }
}

Json _measure_download_speed(Machine& machine, DownloadClient& client, const std::string& url, std::int64_t timeout) {
    try {
        const auto start = machine.system.now();
        const std::uint64_t bytes = client.fetch(url, probe_user_agent, std::chrono::seconds(timeout));
        // The lower bound of a microsecond prevents a division by zero if the clock has not
        // advanced. As an example, 10,000,000 bytes in 4 seconds are 80,000,000 / 4 bits per
        // second, or 20 megabits.
        const double elapsed = std::max((machine.system.now() - start).count(), 0.000001);
        return {
            {"down_mbps", megabits(static_cast<double>(bytes) * 8 / elapsed)},
            {"bytes", bytes},
            {"elapsed", round_to(elapsed, 3)},
            {"url", url},
        };
    } catch (const std::exception& error) {
        return {{"down_mbps", nullptr}, {"error", error.what()}, {"url", url}};
    }
}

Json measure_network_profile(Machine& machine, GameStatusClient* game_status, SpeedTestClient* speed_test,
                             const std::string& host, std::int64_t count) {
    // Each key that the later steps read exists from the start. Without a game status client the
    // idle figures remain 100.0 and 20.0.
    Json profile{
        {"idle_avg_ms", 100.0},     {"idle_jitter_ms", 20.0},  {"loss_pct", 1.0},   {"loaded_avg_ms", 200.0},
        {"loaded_jitter_ms", 50.0}, {"bufferbloat_ms", 100.0}, {"down_mbps", 10.0}, {"protocol", icmp_protocol},
    };
    if (game_status) measure_idle(machine, *game_status, host, count, profile);
    try {
        measure_loaded(machine, speed_test, count, profile);
    } catch (const std::exception& error) {
        machine.console.print(std::string("Speedtest 測量失敗: ") + error.what());
        // Replaces the typical 100.0 by an estimate from the idle jitter, which may itself be the
        // typical one: 3 * 20.0 = 60.0.
        profile["bufferbloat_ms"] = estimated_bufferbloat(profile["idle_jitter_ms"]);
    }
    return profile;
}

}  // namespace kestrova
