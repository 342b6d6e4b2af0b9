/*
 * Switches LLMNR by policy, NetBIOS per interface, and tunes the DNS client's cache. LLMNR and the
 * cache go back to the default when their values are deleted, whereas NetBIOS always gets an
 * explicit number.
 */
#include "core/tuning/tcpip_registry/name_resolution.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {
namespace {

const KeyPath dns_client_policy{Hive::local_machine, R"(SOFTWARE\Policies\Microsoft\Windows NT\DNSClient)"};

}  // namespace

ResultPair set_llmnr(Machine& machine, bool disable) {
    return guarded("設定 LLMNR 失敗：", [&] {
        // A restore removes the policy value and does not write 1, so no policy is left to force
        // LLMNR on.
        write_or_delete_policy(machine.registry, dns_client_policy, disable, {{"EnableMulticast", 0}});
        return fmt::format("LLMNR 已{}。", disable ? "停用" : "還原");
    });
}

ResultPair set_netbios(Machine& machine, std::string_view guid, bool enable) {
    return guarded(with_admin_hint("設定 NetBIOS 失敗："), [&] {
        // 2 switches NetBIOS off. 0 does not force it on: it leaves the choice to the DHCP
        // server's setting.
        machine.registry.open(keys::netbios_interface(guid), Access::write).set("NetbiosOptions", enable ? 0 : 2);
        return "NetBIOS over TCP/IP 設定已更新。";
    });
}

ResultPair set_dns_cache_optimization(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定DNS快取優化失敗："), [&] {
        // The limits are in seconds: 86400 is 24 × 60 × 60, and 300 is five minutes. False deletes
        // all four values together.
        write_or_delete_values(machine.registry.open(keys::dns_cache_parameters, Access::write), enable,
                               {{"MaxCacheEntryTtlLimit", 86400},
                                {"MaxSOACacheEntryTtlLimit", 300},
                                {"NegativeCacheTime", 0},
                                {"NetFailureCacheTime", 0}});
        return "DNS快取優化設定已更新。";
    });
}

}  // namespace kestrova
