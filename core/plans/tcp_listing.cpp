#include "core/plans/tcp_listing.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/foundation/numbers.h"
#include "core/tuning/tcp_global/netsh.h"
#include "platform/error.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

/// One line of the listing, without surrounding white space.
struct ListingLine {
    std::string raw;
    std::string low;

    /// Fragments are written in lower case.
    bool has(std::string_view fragment) const { return contains(low, fragment); }

    bool has_any(std::initializer_list<std::string_view> fragments) const {
        return std::ranges::any_of(fragments, [this](std::string_view fragment) { return has(fragment); });
    }
};

constexpr std::string_view listing_letters = "abcdefghijklmnopqrstuvwxyz";

bool _is_enabled(const ListingLine& line) {
    return line.has_any({"enabled", "已啟用"}) || (line.has("啟用") && !line.has_any({"未", "停用"}));
}

/// Whatever lies beyond ASCII is taken for a letter.
bool is_word_byte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code > 0x7F || code == '_' || std::isalnum(code);
}

bool has_whole_word(std::string_view text, std::string_view word) {
    for (std::string_view rest = text; skip_past(rest, word);) {
        const std::size_t start = text.size() - rest.size() - word.size();
        if ((start == 0 || !is_word_byte(text[start - 1])) && (rest.empty() || !is_word_byte(rest.front())))
            return true;
    }
    return false;
}

bool names_rss(const ListingLine& line) {
    return line.has_any({"receive-side scaling", "receive side scaling"}) || (line.has("接收") && line.has("縮放"));
}

bool names_rsc(const ListingLine& line) {
    std::string_view rest = line.low;
    return line.has("receive segment coalescing") || (skip_past(rest, "接收") && contains(rest, "合併"));
}

bool names_ecn(const ListingLine& line) {
    return has_whole_word(replace_all(line.low, "：", ":"), "ecn") || line.has_any({"ecn capability", "ecn 功能"});
}

/// "Fast Open Fallback" is a setting of its own.
bool names_fast_open(const ListingLine& line) {
    return line.has_any({"fast open", "快速開啟"}) && !line.has_any({"fallback", "後援", "遞補"});
}

bool names_nonsack(const ListingLine& line) {
    return line.has("sack") && (line.has("非") || (line.has("non") && line.has_any({"rtt", "resil"})));
}

bool names_max_syn(const ListingLine& line) {
    return lists_syn_retransmissions(line.low) ||
           (line.has("最大") && contains(line.raw, "SYN") && line.has_any({"重傳", "重新傳送"}));
}

bool names_congestion_provider(const ListingLine& line) {
    for (const std::string_view lead : {"congestion", "congestion control"}) {
        for (std::string_view rest = line.low; skip_past(rest, lead);) {
            if (strip_left(rest).starts_with("provider")) return true;
        }
    }
    return line.has("擁塞");
}

/// Each level and its Chinese wording. One whose words contain another's stands before it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> auto_tuning_levels{{
    {"disabled", "停用"},
    {"highlyrestricted", "高度受限制"},
    {"restricted", "受限制"},
    {"experimental", "實驗"},
    {"normal", "正常"},
}};

std::string_view auto_tuning_level(const ListingLine& line) {
    if (const auto word = labelled_value(line.low, "level", listing_letters); !word.empty()) return word;
    for (const auto& [level, chinese] : auto_tuning_levels) {
        // A Chinese Windows may translate the label and leave the value in English.
        const bool english_counts = line.has("自動調整") || level == "experimental";
        if (line.has(chinese) || (english_counts && line.has(level))) return level;
    }
    return "unknown";
}

void read_auto_tuning(const ListingLine& line, Json& status) {
    const std::string_view level = auto_tuning_level(line);
    status["auto_tuning_level"] = level;
    status["auto_tuning"] = level == "disabled";
}

void read_max_syn(const ListingLine& line, Json& status) {
    const std::size_t start = line.raw.find_first_of(decimal_digits);
    if (start == std::string::npos) return;
    if (const auto count = leading_integer(line.raw.substr(start))) status["max_syn"] = *count;
}

void read_congestion_provider(const ListingLine& line, Json& status) {
    std::string_view value = line.raw;
    if (skip_past(value, ":") && !value.empty()) status["congestion_provider"] = strip(value);
}

/// The first test that a line passes decides what it sets.
void read_listing_line(const ListingLine& line, Json& status) {
    const auto flag = [&](const char* key) { status[key] = _is_enabled(line); };

    if (names_rss(line)) return flag("rss");
    if (names_rsc(line)) return flag("rsc");
    if (line.has_any({"chimney offload", "煙囪"})) return flag("chimney");
    if (line.has_any({"auto-tuning", "auto tuning", "自動調整"})) return read_auto_tuning(line, status);
    if (names_ecn(line)) return flag("ecn");
    if (line.has_any({"timestamps", "時間戳"})) return flag("timestamps");
    if (line.has_any({"heuristics", "啟發式"})) return flag("heuristics");
    if (names_fast_open(line)) return flag("fast_open");
    if (names_nonsack(line)) return flag("nonsack");
    if (names_max_syn(line)) return read_max_syn(line, status);
    if (names_congestion_provider(line)) return read_congestion_provider(line, status);
}

/// Empty when `netsh` fails or is missing.
std::string tcp_global_listing(Machine& machine) {
    try {
        const CommandResult result = machine.commands.run({"netsh", "interface", "tcp", "show", "global"});
        return result.status == 0 ? result.out.text() : "";
    } catch (const SystemError& error) {
        if (error.kind() != SystemError::Kind::missing) throw;
        return "";
    }
}

}  // namespace

Json read_netsh_global_status(Machine& machine) {
    Json status = Json::object();
    for (const std::string& row : split(tcp_global_listing(machine), "\n")) {
        const std::string line = strip(row);
        read_listing_line({line, lower(line)}, status);
    }
    return status;
}

}  // namespace kestrova
