#include "core/plans/status_report.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/foundation/settings.h"
#include "core/foundation/texts.h"
#include "core/plans/profiles.h"
#include "core/plans/tcp_listing.h"
#include "platform/error.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

/// A value as it is stored: a number, or a text, which equals no number.
using StoredValue = std::variant<std::uint64_t, std::string>;

std::string shown(const StoredValue& value) {
    return std::visit([](const auto& data) { return fmt::to_string(data); }, value);
}

bool equals_number(const StoredValue& value, std::uint64_t number) {
    return value == StoredValue(number);
}

StoredValue _read_reg(Machine& machine, const KeyPath& path, std::string_view value_name, std::uint64_t fallback) {
    try {
        const RegistryKey key = machine.registry.open(path, Access::read);
        if (auto text = key.text(value_name)) return std::move(*text);
        return key.integer(value_name).value_or(fallback);
    } catch (const SystemError&) {
        return fallback;
    }
}

/// The registry's part of the report. What cannot be read has the default of Windows.
struct RegistryStatus {
    StoredValue no_delay;
    StoredValue ack_frequency;
    StoredValue del_ack_ticks;
    StoredValue max_dup_acks;
    StoredValue initial_rto_ms;
    StoredValue max_data_retransmissions;
    StoredValue sack;
};

RegistryStatus read_registry_status(Machine& machine, const std::string& guid) {
    const auto of_interface = [&](std::string_view name, std::uint64_t fallback) {
        return is_key_name(guid) ? _read_reg(machine, keys::tcpip_interface(guid), name, fallback) : fallback;
    };
    const auto global = [&](std::string_view name, std::uint64_t fallback) {
        return _read_reg(machine, keys::tcpip_parameters, name, fallback);
    };
    RegistryStatus status{
        .no_delay = of_interface("TcpNoDelay", 0),
        .ack_frequency = of_interface("TcpAckFrequency", 2),
        .del_ack_ticks = global("TcpDelAckTicks", 2),
        .max_dup_acks = global("TcpMaxDupAcks", 2),
        .initial_rto_ms = global("InitialRto", 0),
        .max_data_retransmissions = global("TcpMaxDataRetransmissions", 5),
        .sack = global("SackOpts", 1),
    };
    if (equals_number(status.initial_rto_ms, 0)) status.initial_rto_ms = std::uint64_t{3000};
    return status;
}

std::string active_profile_line(Application& app, const std::string& lang) {
    const Json active = _load_user_settings(app).value("active_profile", Json());
    const FixedProfile* profile = active.is_string() ? find_fixed_profile(active.get<std::string>()) : nullptr;
    const std::string name = t(lang, profile ? profile->name_key : "status.profile_none");
    return fmt::format(fmt::runtime(t(lang, "status.active_profile")), fmt::arg("profile_name", name));
}

std::vector<std::string> status_lines(Application& app, const std::string& lang, const std::string& guid) {
    const std::string profile_line = active_profile_line(app, lang);
    const RegistryStatus stored = read_registry_status(app.machine, guid);
    const Json listed = read_netsh_global_status(app.machine);

    const auto state = [&](bool on) { return t(lang, on ? "status.enabled" : "status.disabled"); };
    const std::string unknown = t(lang, "status.unknown");
    const std::string rule(40, '-');
    return {
        profile_line,
        std::string(40, '='),
        t(lang, "status.current_settings_title"),
        rule,
        "[TCP 核心]",
        "  - Nagle (TcpNoDelay): " + state(!equals_number(stored.no_delay, 1)),
        "  - Ack Frequency: " + shown(stored.ack_frequency),
        "  - Delayed Ack Ticks: " + shown(stored.del_ack_ticks),
        "  - Auto-Tuning: " + listed.value("auto_tuning_level", unknown),
        "  - ECN: " + state(listed.value("ecn", false)),
        "  - Congestion Control: " + upper(listed.value("congestion_provider", unknown)),
        rule,
        "[重傳 & 穩定性]",
        "  - Initial RTO: " + shown(stored.initial_rto_ms) + " ms",
        "  - Max Data Retransmissions: " + shown(stored.max_data_retransmissions),
        "  - SACK: " + state(equals_number(stored.sack, 1)),
        "  - Fast Retransmit (DupAcks): " + shown(stored.max_dup_acks),
        rule,
        "[網卡 & 系統]",
        "  - RSC: " + state(listed.value("rsc", false)),
        "  - RSS: " + state(listed.value("rss", false)),
    };
}

}  // namespace

std::string update_status(Application& app, std::string_view /*interface_name*/, const std::string& guid) {
    try {
        return join(status_lines(app, app.APP_LANG.get(), guid), "\n");
    } catch (const std::exception& error) {
        return status_read_failure(app, error);
    }
}

std::string status_read_failure(Application& app, const std::exception& error) {
    return t(app.APP_LANG.get(), "error.status_read_fatal") + "\n" + error.what();
}

}  // namespace kestrova
