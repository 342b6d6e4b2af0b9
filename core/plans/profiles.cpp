/*
 * Builds the step lists of four fixed tuning profiles and finds a profile by its key. Each builder
 * binds setters to constant arguments and a description, with `guid` handed to the steps that
 * concern one network adapter. The lists repeat many steps, such as SACK, ECN, Cubic and RSC off,
 * so a change to a shared choice has to be made in all four. Descriptions often quote the values
 * passed beside them, so the two must be edited together.
 */
#include "core/plans/profiles.h"

#include <algorithm>

#include "core/plans/setters.h"

namespace kestrova {

// The low-delay settings with some tolerance for loss: no Nagle, an acknowledgement frequency of 1
// and offloads off with buffers of 1024, but 14/7 retransmissions and a delayed-ACK value of 5. It
// has no step of its own for the initial timeout or timestamps, unlike the three other profiles.
// It alone marks the game's traffic with DSCP and turns on the QoS scheduler.
Operations apply_profile_recommended(const std::string& guid) {
    // The sense of the flags differs between setters, so read each one with its description. True
    // stands for "disabled" with auto-tuning, interrupt moderation, LLMNR and NDU, while RSC and
    // NetBIOS are disabled with false.
    return {
        step<set_tcp_parameters>("停用 Nagle + AckFreq=1 (極速Hit Delay核心)", guid, 1, 1, true),
        step<set_force_packet_flush>("強制刷新系統封包緩衝區", true),
        step<set_disable_tcp_buffering>("禁用全局TCP視窗緩衝", true),
        step<set_interrupt_moderation>("停用中斷調節 (最低I/O延遲)", guid, true),
        step<set_adapter_properties>("停用所有網卡硬體卸載 (CPU完全控制)", guid, true, true, true, true, 1024, 1024),
        step<set_auto_tuning>("停用TCP自動調整 (穩定延遲)", true),
        step<set_rsc>("停用 RSC (防止封包合併延遲)", false),
        step<set_tcp_delayed_ack>("設定 TCP ACK 延遲為 5 (適度KB延遲)", guid, 5),
        step<set_fast_hit_reg>("啟用快速命中校準 (Fast HitReg)", true),
        step<set_tcp_retransmission_aggressiveness>("優化TCP重傳策略 (14/7，200ping最強HitReg)", 14, 7),
        step<set_sack>("啟用 SACK (精準重傳)", true),
        step<set_non_sack_rtt_resiliency>("啟用 Non-SACK RTT 彈性", true),
        step<set_ecn>("啟用 ECN (防止擁塞掉包)", true),
        step<set_congestion_provider>("擁塞控制設為 Cubic (穩定可靠)", "cubic"),
        step<boost_process_priority_if_running>("設定Minecraft為高優先級 (安全且高效)", game_executable, "high"),
        step<set_process_affinity>("綁定Minecraft到高效能CPU核心", game_executable, "high_perf_core"),
        step<set_system_responsiveness>("啟用系統響應優先", true),
        step<set_game_priority>("啟用遊戲任務優先級", true),
        step<set_timer_resolution>("設定系統計時器為 0.5ms (最高精度)", true, 0.5),
        step<set_dscp_for_java_family>("設定遊戲流量為高優先級 (DSCP EF)", expedited_dscp, true),
        step<set_qos_scheduler>("啟用QoS排程器", true),
        step<set_llmnr>("停用 LLMNR", true),
        step<set_netbios>("停用 NetBIOS", guid, false),
        step<set_ndu_disabled>("停用 NDU 網路監控", true),
    };
}

// Goes further than the recommended profile towards immediate sending: the delayed-ACK value is 0,
// the initial timeout is 700 ms, the shortest among these profiles, and the TCP-as-UDP step
// appears only here. Retransmissions are 12/6 rather than 14/7. The adapter step names no buffer
// sizes and so takes the setter's defaults.
Operations apply_profile_extreme_low_latency(const std::string& guid) {
    return {
        // First, because it deletes values that later steps write.
        step<set_extreme_delay_profile>("確保極限長KB模式為關閉狀態", guid, game_executable, false),
        step<set_tcp_parameters>("停用 Nagle + 立即ACK (最低延遲核心)", guid, 1, 1, true),
        step<set_force_packet_flush>("強制刷新封包緩衝區", true),
        step<set_disable_tcp_buffering>("禁用全局TCP視窗緩衝", true),
        step<set_tcp_as_udp_simulation>("啟用TCP模擬UDP模式 (極速發包)", guid, true),
        step<set_initial_rto>("設定初始RTO為700ms (200ping安全+偏快)", 700),
        step<set_auto_tuning>("停用TCP自動調整 (穩定延遲)", true),
        step<set_interrupt_moderation>("停用中斷調節 (最低I/O延遲)", guid, true),
        step<set_adapter_properties>("停用所有網卡硬體卸載 (CPU完全控制)", guid, true, true, true, true),
        step<set_rsc>("停用 RSC (防止封包合併延遲)", false),
        step<set_fast_hit_reg>("啟用快速命中校準 (Fast HitReg)", true),
        step<set_tcp_retransmission_aggressiveness>("優化TCP重傳策略 (12/6，200ping強化)", 12, 6),
        step<set_sack>("啟用 SACK (精準重傳)", true),
        step<set_non_sack_rtt_resiliency>("啟用 Non-SACK RTT 彈性", true),
        step<set_ecn>("啟用 ECN (防止擁塞掉包)", true),
        step<set_congestion_provider>("擁塞控制設為 Cubic (高ping穩定)", "cubic"),
        step<set_timestamps>("啟用 Timestamps (精準RTT，高ping必要)", true),
        step<boost_process_priority_if_running>("設定Minecraft為高優先級 (安全且高效)", game_executable, "high"),
        step<set_process_affinity>("綁定Minecraft到高效能CPU核心", game_executable, "high_perf_core"),
        step<set_system_responsiveness>("啟用系統響應優先", true),
        step<set_game_priority>("啟用遊戲任務優先級", true),
        step<set_timer_resolution>("設定系統計時器為 0.5ms (最高精度)", true, 0.5),
        step<set_tcp_delayed_ack>("設定TCP延遲確認為0 (最快回應)", guid, 0),
        step<set_llmnr>("停用 LLMNR", true),
        step<set_netbios>("停用 NetBIOS", guid, false),
        step<set_ndu_disabled>("停用 NDU 網路監控", true),
    };
}

// Trades delay for tolerance. Nagle stays on (0) with an acknowledgement frequency of 2, and the
// initial timeout of 1200 ms is the longest of the profiles that set one. The four false flags
// keep the adapter's offloads working, the opposite of the two low-delay profiles, and both
// buffers are 4096. RSS is turned on in this list only.
Operations apply_profile_maximum_stability(const std::string& guid) {
    return {
        step<set_fast_hit_reg>("啟用快速命中校準 (Fast HitReg)", true),
        step<set_tcp_parameters>("啟用 Nagle (TcpNoDelay=0) + AckFreq=2 (穩定性核心)", guid, 0, 2, true),
        step<set_tcp_delayed_ack>("設定TCP延遲確認為4 (流量平滑)", guid, 4),
        step<set_tcp_retransmission_aggressiveness>("TCP重傳設為 14/7 (最大容錯率)", 14, 7),
        step<set_initial_rto>("設定初始RTO為1200ms (200ping超級耐心)", 1200),
        step<set_non_sack_rtt_resiliency>("啟用 Non-SACK RTT 彈性", true),
        step<set_sack>("啟用 SACK (精準重傳)", true),
        step<set_ecn>("啟用 ECN (防止擁塞掉包)", true),
        step<set_congestion_provider>("擁塞控制設為 Cubic (高ping穩定)", "cubic"),
        step<set_auto_tuning>("停用TCP自動調整 (穩定延遲)", true),
        step<set_timestamps>("啟用 Timestamps (精準RTT)", true),
        step<set_rss>("啟用 RSS (利用多核心處理)", true),
        step<set_rsc>("停用 RSC", false),
        step<set_adapter_properties>("啟用所有網卡硬體卸載 (穩定性最大化)", guid, false, false, false, false, 4096,
                                     4096),
        step<set_adapter_eee_green>("停用網卡節能模式", guid, true),
        step<boost_process_priority_if_running>("設定Minecraft為高優先級 (安全且高效)", game_executable, "high"),
        step<set_process_affinity>("綁定Minecraft到高效能CPU核心", game_executable, "high_perf_core"),
        step<set_system_responsiveness>("啟用系統響應優先", true),
        step<set_game_priority>("啟用遊戲任務優先級", true),
        step<set_timer_resolution>("設定系統計時器為 1.0ms (平衡穩定)", true, 1.0),
        step<set_llmnr>("停用 LLMNR", true),
        step<set_ndu_disabled>("停用 NDU 網路監控", true),
    };
}

// Shares Nagle, the acknowledgement frequency of 2, the working offloads and the buffers of 4096
// with the stability profile, but raises the delayed-ACK value to 10, the largest of the four. The
// initial timeout of 900 ms lies between the 700 and 1200 of the others, and retransmissions are
// 12/6. It has no LLMNR or NetBIOS step.
Operations apply_profile_maximize_kb(const std::string& guid) {
    return {
        step<set_tcp_parameters>("啟用 Nagle + AckFreq=2 (長 KB 延遲引擎)", guid, 0, 2, true),
        step<set_tcp_delayed_ack>("TCP 確認延遲最大化 -> 擊退時間拉滿", guid, 10),
        step<set_auto_tuning>("停用 Auto-Tuning (保持延遲效果不被調整)", true),
        step<set_fast_hit_reg>("啟用 Fast HitReg (DupAcks=1，解決冒粒子)", true),
        step<set_tcp_retransmission_aggressiveness>("Retrans 12/6 → 200ping強化重傳", 12, 6),
        step<set_sack>("啟用 SACK (確保掉包時能精準重傳)", true),
        step<set_non_sack_rtt_resiliency>("RTT Resiliency -> 高延遲仍可存活", true),
        step<set_initial_rto>("InitialRTO=900ms -> 200ping安全+長KB", 900),
        step<set_congestion_provider>("CUBIC 擁塞控制 (高ping穩定)", "cubic"),
        step<set_ecn>("啟用 ECN (減少丟包觸發的退讓)", true),
        step<set_timestamps>("啟用 Timestamps (精準RTT，高ping必要)", true),
        step<set_rsc>("RSC 關閉 (確保每個封包獨立)", false),
        step<set_adapter_properties>("NIC 大緩衝區 4096 -> 穩定延遲堆疊", guid, false, false, false, false, 4096, 4096),
        step<set_adapter_eee_green>("EEE 停用 (杜絕省電延遲)", guid, true),
        step<set_system_responsiveness>("SystemResponsiveness=0", true),
        step<set_game_priority>("遊戲高 Priority", true),
        step<set_timer_resolution>("Timer 1ms -> 穩定延遲而非超高精度", true, 1),
        step<set_ndu_disabled>("停用 NDU", true),
        step<boost_process_priority_if_running>("Minecraft 高優先", game_executable, "high"),
        step<set_process_affinity>("Minecraft 使用高效能核心", game_executable, "high_perf_core"),
    };
}

// Gives null for an unknown key, so callers have to check; there is no fallback like the balanced
// preset of the dynamic plan. The comparison is exact.
const FixedProfile* find_fixed_profile(std::string_view key) {
    const auto found = std::ranges::find(fixed_profiles, key, &FixedProfile::key);
    // Points at the table's own entry, not at a copy, so there is nothing for the caller to free.
    return found == fixed_profiles.end() ? nullptr : &*found;
}

}  // namespace kestrova
