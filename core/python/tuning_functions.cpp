// The setters, and what reads their settings back.

#include "core/python/host.h"
#include "core/tuning/adapter/cmdlets.h"
#include "core/tuning/adapter/driver_properties.h"
#include "core/tuning/adapter/identity.h"
#include "core/tuning/game/checkers.h"
#include "core/tuning/game/kick.h"
#include "core/tuning/game/latency_profiles.h"
#include "core/tuning/game/multimedia.h"
#include "core/tuning/game/processes.h"
#include "core/tuning/game/qos.h"
#include "core/tuning/game/timer.h"
#include "core/tuning/tcp_global/dynamic_ports.h"
#include "core/tuning/tcp_global/optional_settings.h"
#include "core/tuning/tcp_global/switches.h"
#include "core/tuning/tcpip_registry/acknowledgement.h"
#include "core/tuning/tcpip_registry/nagle.h"
#include "core/tuning/tcpip_registry/name_resolution.h"
#include "core/tuning/tcpip_registry/parameters.h"
#include "core/tuning/tcpip_registry/protocol.h"
#include "core/tuning/tcpip_registry/services.h"
#include "core/tuning/tcpip_registry/winsock.h"

namespace kestrova::python {
namespace {

/// `delete_tcpip_parameter` for a name of any kind. One that is no text fails, and is not read as its text form.
auto delete_parameter_of_any_name(Machine& machine) {
    return [&machine](py::handle value_name) {
        const std::string name = text_of(value_name);
        if (!PyUnicode_Check(value_name.ptr())) {
            return ResultPair{false, deletion_failure_prefix(name) + "the name of a value must be a text"};
        }
        return without_python([&] { return delete_tcpip_parameter(machine, name); });
    };
}

void bind_tcpip_registry(Table& table) {
    // A GUID is joined to a key path, as a text alone can be, except where a setter takes it in its text form.
    const auto guid = key_guid("guid");
    const auto any_guid = any_text("guid");
    const auto enable = flag("enable");
    const auto disable = flag("disable");

    table.setter<set_tcp_protocol_parameters>("set_tcp_protocol_parameters", integer("ttl"), flag("pmtu_discovery"),
                                              flag("pmtu_bh_detect"), flag("disable_global_buffer"));
    table.setter<set_initial_congestion_window>("set_initial_congestion_window", integer("iw_value"));
    table.setter<set_disable_tcp_buffering>("set_disable_tcp_buffering", enable);
    table.setter<set_tcp_connection_optimization>("set_tcp_connection_optimization", enable);
    table.setter<set_tcp_max_connections>("set_tcp_max_connections", any_integer("limit"));

    table.setter<set_tcp_delayed_ack>("set_tcp_delayed_ack", any_guid, integer("ticks"));
    table.setter<set_fast_hit_reg>("set_fast_hit_reg", enable);
    table.setter<set_tcp_max_dup_acks>("set_tcp_max_dup_acks", any_integer("count"));
    table.setter<set_sack>("set_sack", enable);
    table.setter<set_tcp_retransmission_aggressiveness>("set_tcp_retransmission_aggressiveness",
                                                        integer("max_data_retx", default_max_data_retx),
                                                        integer("max_connect_retx", default_max_connect_retx));
    table.setter<set_initial_rto>("set_initial_rto", any_integer("milliseconds"));

    table.setter<set_tcp_parameters>("set_tcp_parameters", guid, any_integer("tcp_nodelay_val"),
                                     any_integer("tcp_ack_freq_val"), flag("set_ping_optimizations"));
    table.setter<set_nagle_per_interface>("set_nagle_per_interface", guid, disable);
    table.setter<set_tcp_as_udp_simulation>("set_tcp_as_udp_simulation", guid, enable);

    table.define("delete_tcpip_parameter", delete_parameter_of_any_name(table.app.machine), anything("value_name"));
    table.setter<set_tcp_timewait_delay>("set_tcp_timewait_delay", any_integer("seconds"));
    table.setter<set_disable_task_offload>("set_disable_task_offload", enable);
    table.setter<set_media_sensing>("set_media_sensing", enable);

    table.setter<set_afd_buffering_parameters>("set_afd_buffering_parameters", flag("disable_buffering"));
    table.setter<set_force_packet_flush>("set_force_packet_flush", enable);
    table.setter<set_network_buffer_optimization>("set_network_buffer_optimization", enable);
    table.setter<set_tcp_global_aggressive>("set_tcp_global_aggressive", enable);

    table.setter<set_llmnr>("set_llmnr", flag("disable", default_llmnr_disable));
    table.setter<set_netbios>("set_netbios", any_guid, enable);
    table.setter<set_dns_cache_optimization>("set_dns_cache_optimization", enable);

    table.setter<reset_ndu_service>("reset_ndu_service");
    table.setter<set_ndu_disabled>("set_ndu_disabled", flag("disable", default_ndu_disable));
    table.setter<set_qos_scheduler>("set_qos_scheduler", enable);
    table.setter<set_delivery_optimization>("set_delivery_optimization", disable);
    table.setter<set_background_apps>("set_background_apps", disable);
}

void bind_tcp_global(Table& table) {
    const auto enable = flag("enable");

    table.setter<set_timestamps>("set_timestamps", enable);
    table.setter<set_auto_tuning>("set_auto_tuning", flag("disable"));
    table.setter<set_ecn>("set_ecn", enable);
    table.setter<set_tcp_chimney>("set_tcp_chimney", enable);
    table.setter<set_scaling_heuristics>("set_scaling_heuristics", enable);
    table.setter<set_rss>("set_rss", enable);
    table.setter<set_rsc>("set_rsc", enable);
    table.setter<set_tcp_fast_open>("set_tcp_fast_open", enable);
    table.setter<set_non_sack_rtt_resiliency>("set_non_sack_rtt_resiliency", enable);

    table.setter<set_max_syn_retransmissions>("set_max_syn_retransmissions", any_integer("count"));
    table.setter<set_congestion_provider>("set_congestion_provider", text("provider"));
    table.setter<set_pacing_profile>("set_pacing_profile", text("mode", default_pacing_profile));

    table.setter<set_dynamic_port_range_ipv4>("set_dynamic_port_range_ipv4", enable,
                                              integer("start", default_dynamic_port_start),
                                              integer("num", default_dynamic_port_count));
    table.add("read_ipv4_dynamic_port_range", read_ipv4_dynamic_port_range);
}

py::dict interface_dictionary(Application& app) {
    py::dict interfaces;
    for (const auto& [description, guid] :
         without_python([&] { return find_network_interfaces(app.machine, app.toolkit); })) {
        interfaces[to_str(description)] = to_str(guid);
    }
    return interfaces;
}

/// An object with `set(name, text)` and `close()`, or None.
py::object open_driver_key(Machine& machine, const std::string& guid) {
    const auto key = std::make_shared<Synchronized<std::optional<RegistryKey>>>(
        without_python([&] { return find_adapter_class_subkey(machine, guid); }));
    if (!key->lock()->has_value()) return py::none();
    const auto set = [key](const std::string& name, const std::string& data) {
        const auto open = key->lock();
        if (!open->has_value()) throw std::invalid_argument("the key is closed");
        (*open)->set(name, data);
    };
    const py::object handle = call(py::module_::import("types").attr("SimpleNamespace"));
    define_unlocked(handle, "set", set, text("name"), text("data"));
    define_unlocked(handle, "close", [key] { key->set(std::nullopt); });
    return handle;
}

void bind_adapter(Table& table) {
    const auto guid = key_guid("guid");
    const auto alias = text("interface_alias");

    table.define("find_network_interfaces", [&app = table.app] { return interface_dictionary(app); });
    table.add("get_interface_alias_by_guid", get_interface_alias_by_guid, text("guid"), text("fallback_name", ""));
    table.setter<restart_network_adapter>("restart_network_adapter", any_text("interface_name"));

    const auto driver_key = [&table](const std::string& id) { return open_driver_key(table.app.machine, id); };
    table.define("find_adapter_class_subkey", driver_key, text("guid"));
    table.setter<set_adapter_properties>("set_adapter_properties", guid, flag("lso_disable"),
                                         flag("moderation_disable"), flag("tcp_checksum_disable"),
                                         flag("udp_checksum_disable"), integer("rx_buffers", default_adapter_buffers),
                                         integer("tx_buffers", default_adapter_buffers));
    table.setter<set_nic_flow_control>("set_nic_flow_control", guid, flag("disable"));
    table.setter<set_nic_advanced_aggressive>("set_nic_advanced_aggressive", guid, flag("enable"));
    table.setter<set_adapter_rss>("set_adapter_rss", guid, flag("enable"));
    table.setter<set_adapter_eee_green>("set_adapter_eee_green", guid, flag("disable", default_eee_green_disable));
    table.setter<set_interrupt_moderation>("set_interrupt_moderation", guid, flag("disable"));

    table.setter<set_adapter_power_latency>("set_adapter_power_latency", alias,
                                            flag("disable", default_power_saving_disable));
    table.setter<set_adapter_rss_rsc_ps>("set_adapter_rss_rsc_ps", alias, flag("rss_enable", default_adapter_rss),
                                         flag("rsc_enable", default_adapter_rsc));
    table.setter<set_interrupt_affinity>("set_interrupt_affinity", any_text("guid"), any_text("process_name_hint"));
}

void bind_game(Table& table) {
    const auto guid = key_guid("guid");
    const auto any_guid = any_text("guid");
    const auto app_name = text("app_name");
    const auto checked_app_name = any_text("app_name", game_executable);
    const auto enable = flag("enable");

    table.setter<set_kbmax_hitfast_profile>("set_kbmax_hitfast_profile", guid, app_name, enable);
    table.setter<set_balanced_kb_fast_hit_profile>("set_balanced_kb_fast_hit_profile", guid, app_name, enable);
    table.setter<set_extreme_delay_profile>("set_extreme_delay_profile", guid, app_name, enable);
    table.setter<set_extreme_low_latency_profile>("set_extreme_low_latency_profile", guid, app_name, enable);

    table.setter<set_qos_dscp>("set_qos_dscp", app_name, any_integer("dscp_value"), enable);
    table.setter<set_app_nagle>("set_app_nagle", app_name, flag("disable"));
    table.setter<set_dscp_for_java_family>("set_dscp_for_java_family", integer("dscp_value"), enable);
    table.setter<set_qos_target_host>("set_qos_target_host", text("host"), integer("dscp_value"));

    table.setter<set_network_throttling>("set_network_throttling", enable);
    table.setter<set_system_responsiveness>("set_system_responsiveness", enable);
    table.setter<set_game_priority>("set_game_priority", enable);
    table.setter<set_kb_delay_multimedia_profile>("set_kb_delay_multimedia_profile", enable);
    table.setter<set_minecraft_kb_delay_optimization>("set_minecraft_kb_delay_optimization", enable);

    table.add("check_minecraft_kb_delay_optimization", check_minecraft_kb_delay_optimization);
    table.add("check_extreme_delay_profile", check_extreme_delay_profile, any_guid, checked_app_name);
    table.add("check_extreme_low_latency_profile", check_extreme_low_latency_profile, any_guid, checked_app_name);

    table.setter<kick_minecraft_sessions>("kick_minecraft_sessions", integer("seconds", default_adapter_down_seconds),
                                          text("interface_alias", default_kick_interface_alias),
                                          flag("aggressive", default_aggressive_kick));
    table.setter<set_timer_resolution>("set_timer_resolution", enable,
                                       any_number("resolution_ms", default_timer_resolution_ms));
    table.setter<boost_process_priority_if_running>("boost_process_priority_if_running",
                                                    text("process_name", game_executable),
                                                    text("priority", default_process_priority));
    table.setter<set_process_affinity>("set_process_affinity", any_text("process_name"), any_text("affinity_type"));
}

}  // namespace

void bind_tuning(Table& table) {
    bind_tcpip_registry(table);
    bind_tcp_global(table);
    bind_adapter(table);
    bind_game(table);
}

}  // namespace kestrova::python
