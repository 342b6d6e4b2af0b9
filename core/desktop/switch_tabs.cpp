#include "core/desktop/switch_tabs.h"

#include "core/foundation/language.h"

namespace kestrova::desktop {
namespace {

/// Each tab is a table of rows, made of the few kinds of row below.
class TabLayouts {
public:
    TabLayouts(const Application& app, const InitialValues& initial) : app_(app), initial_(initial) {}

    ui::Layout basic() const {
        const bool qos_off = !initial_.flag(qos_switch_key);
        return {
            box("-TCP_NODELAY-", "chk.tcp_nodelay"),
            box("-TCP_ACK_FREQ-", "chk.tcp_ack_freq"),
            box("-PING_OPTIMIZATIONS-", "chk.ping_optimizations"),
            box("-THROTTLING-", "chk.throttling"),
            box(qos_switch_key, "chk.qos_scheduler", {.enable_events = true}),
            field("-QOS_APP-", "chk.qos_app", 20, qos_off),
            field("-QOS_DSCP-", "chk.qos_dscp", 5, qos_off),
            note("chk.qos_dscp_note"),
        };
    }

    ui::Layout tcp() const {
        return {
            box("-AUTO_TUNING-", "chk.auto_tuning"),
            box("-ECN-", "chk.ecn"),
            box("-TIMESTAMPS-", "chk.timestamps"),
            box("-CHIMNEY-", "chk.chimney"),
            box("-SCALING-", "chk.scaling"),
            box("-MEDIA_SENSING-", "chk.media_sensing"),
            box("-RSS-", "chk.rss"),
            box("-RSC-", "chk.rsc"),
        };
    }

    ui::Layout system() const {
        return {
            box("-SYSTEM_RESPONSIVENESS-", "chk.system_responsiveness"),
            box("-GAME_PRIORITY-", "chk.game_priority"),
            box("-MINECRAFT_KB_DELAY-", "chk.minecraft_kb_delay", {.text_color = "yellow"}),
            box("-EXTREME_DELAY-", "chk.extreme_delay", {.text_color = "magenta"}),
            field("-MAX_CONN-", "chk.max_conn", 10),
            field("-INITIAL_RTO-", "chk.initial_rto", 10),
            box("-TIMER_RESOLUTION-", "chk.timer_resolution", {.text_color = "yellow"}),
            box("-DELIVERY_OPTIMIZATION-", "chk.delivery_optimization"),
            box("-BACKGROUND_APPS-", "chk.background_apps"),
            box("-EXTREME_LOW_LAT-", "chk.extreme_low_lat", {.text_color = "cyan"}),
        };
    }

    ui::Layout nic() const {
        return {
            box("-NETBIOS-", "chk.netbios"),
            separator(),
            note("chk.hardware_offload"),
            box("-LSO-", "chk.lso"),
            box("-INTERRUPT_MODERATION-", "chk.interrupt_moderation"),
            box("-TCP_CHECKSUM_OFFLOAD-", "chk.tcp_checksum_offload"),
            box("-UDP_CHECKSUM_OFFLOAD-", "chk.udp_checksum_offload"),
        };
    }

    ui::Layout advanced_network() const {
        return {
            heading("app.tabs.advnet"),
            separator(),
            box("-DNS_CACHE_OPTIMIZATION-", "chk.dns_cache_optimization",
                {.tooltip = "優化DNS快取設定，減少DNS查詢延遲"}),
            note("chk.dns_cache_note"),
            separator(),
            box("-NETWORK_BUFFER_OPTIMIZATION-", "chk.network_buffer_optimization",
                {.tooltip = "優化網路緩衝區設定，提高數據傳輸效率"}),
            note("chk.network_buffer_note"),
            separator(),
            box("-TCP_CONNECTION_OPTIMIZATION-", "chk.tcp_connection_optimization",
                {.tooltip = "優化TCP連接設定，提高連接穩定性"}),
            note("chk.tcp_connection_note"),
            separator(),
            box("-FAST_OPEN-", "chk.fast_open"),
            box("-NONSACK_RTT-", "chk.nonsack_rtt"),
            beside(field("-MAX_SYNRETX_VAL-", "chk.max_syn_retx", 4), box("-MAX_SYNRETX-", "chk.max_syn_retx_apply")),
        };
    }

private:
    ui::Row box(const std::string& key, std::string_view label_key, ui::Checkbox options = {}) const {
        options.text = t(app_, label_key);
        options.key = key;
        options.checked = initial_.flag(key);
        return {options};
    }

    ui::Row field(const std::string& key, std::string_view label_key, int columns, bool disabled = false) const {
        return {
            ui::Text{t(app_, label_key)},
            ui::Input{
                .key = key, .default_text = initial_.text(key), .size = ui::Size{columns, 1}, .disabled = disabled}};
    }

    ui::Row note(std::string_view text_key) const { return {ui::Text{t(app_, text_key)}}; }

    ui::Row heading(std::string_view text_key) const {
        return {ui::Text{.text = t(app_, text_key),
                         .font = ui::Font{"Helvetica", 12},
                         .justification = ui::Justification::center,
                         .expand_x = true}};
    }

    static ui::Row separator() { return {ui::HSeparator{}}; }

    static ui::Row beside(ui::Row left, const ui::Row& right) {
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }

    const Application& app_;
    const InitialValues& initial_;
};

}  // namespace

ui::TabGroup switch_tabs(const Application& app, const InitialValues& initial) {
    const TabLayouts layouts(app, initial);
    return {{
        {t(app, "app.tabs.basic"), layouts.basic()},
        {t(app, "app.tabs.tcp"), layouts.tcp()},
        {t(app, "app.tabs.system"), layouts.system()},
        {t(app, "app.tabs.nic"), layouts.nic()},
        {t(app, "app.tabs.advnet"), layouts.advanced_network()},
    }};
}

}  // namespace kestrova::desktop
