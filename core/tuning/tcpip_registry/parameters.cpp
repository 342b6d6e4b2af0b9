/*
 * Changes or deletes single values of the global TCP/IP parameters key. The deletion accepts a key
 * or value that is absent, while the setters open the key for writing and report an error if that
 * fails.
 */
#include "core/tuning/tcpip_registry/parameters.h"

#include <fmt/format.h>

#include "core/foundation/keys.h"
#include "core/tuning/registry_values.h"

namespace kestrova {

// Kept as a function of its own so that callers elsewhere can build the same failure text.
std::string deletion_failure_prefix(std::string_view value_name) {
    return fmt::format("還原 {} 失敗：", value_name);
}

ResultPair delete_tcpip_parameter(Machine& machine, std::string_view value_name) {
    return guarded(deletion_failure_prefix(value_name), [&] {
        auto key = open_if_present(machine.registry, keys::tcpip_parameters, Access::write);
        // The test of `key` comes first, because without a key there is nothing to call `remove`
        // on. Its result tells a real deletion from a value that was already absent, and only the
        // message differs.
        const bool deleted = key && key->remove(value_name);
        return fmt::format("{} {}", value_name, deleted ? "已成功還原 (刪除)。" : "本來就為預設值。");
    });
}

ResultPair set_tcp_timewait_delay(Machine& machine, const LooseInteger& seconds) {
    return guarded("設定 TCP TimeWait Delay 失敗：", [&] {
        machine.registry.open(keys::tcpip_parameters, Access::write).set("TcpTimedWaitDelay", seconds.value());
        return fmt::format("TCP TimeWait Delay 已設定為 {} 秒。", seconds.as_written());
    });
}

ResultPair set_disable_task_offload(Machine& machine, bool enable) {
    return guarded("設定 Task Offload 失敗：", [&] {
        // False deletes the value, which leaves the decision to the system's default.
        write_or_delete_values(machine.registry.open(keys::tcpip_parameters, Access::write), enable,
                               {{"DisableTaskOffload", 1}});
        return "Task Offload（系統層）已更新。";
    });
}

ResultPair set_media_sensing(Machine& machine, bool enable) {
    return guarded(with_admin_hint("設定 Media Sensing 失敗："), [&] {
        // The stored value has the opposite sense of the flag: sensing on is 0, off is 1.
        machine.registry.open(keys::tcpip_parameters, Access::write).set("DisableMediaSense", enable ? 0 : 1);
        return "Media Sensing 設定已更新。";
    });
}

}  // namespace kestrova
