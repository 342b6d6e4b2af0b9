#include "core/tuning/game/processes.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

#include "core/foundation/numbers.h"
#include "core/foundation/scripting.h"
#include "platform/error.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

using ProcessNames = std::vector<std::string>;

struct PriorityClass {
    std::string_view powershell_name;
    std::string_view wmic_code;
};

constexpr PriorityClass high_priority{"High", "128"};
constexpr PriorityClass priority_classes[] = {{"Realtime", "256"},      high_priority,
                                              {"AboveNormal", "32768"}, {"Normal", "32"},
                                              {"BelowNormal", "16384"}, {"Idle", "64"}};

PriorityClass priority_class_named(std::string_view priority) {
    const std::string wanted = lower(priority);
    for (const PriorityClass& known : priority_classes) {
        if (lower(known.powershell_name) == wanted) return known;
    }
    return high_priority;
}

ProcessNames names_to_boost(std::string_view process_name) {
    constexpr std::string_view extension = ".exe";
    if (lower(process_name).ends_with(extension)) process_name.remove_suffix(extension.size());
    std::string base = strip(process_name);
    if (base.empty()) base = "javaw";
    if (lower(base) == "javaw") return {base, "java"};
    return {base};
}

/// Nothing when the PC does not have the program.
std::optional<StrippedResult> run_if_installed(Machine& machine, const Words& words) {
    try {
        return run_stripped(machine, words);
    } catch (const SystemError& error) {
        if (error.kind() != SystemError::Kind::missing) throw;
        return std::nullopt;
    }
}

std::optional<std::string> boost_with_powershell(Machine& machine, const ProcessNames& names,
                                                 std::string_view priority) {
    std::vector<std::string> literals;
    for (const std::string& name : names) {
        literals.push_back(powershell_literal(name));
    }
    const std::string_view class_name = priority_class_named(priority).powershell_name;
    const auto answer = run_if_installed(
        machine, powershell(fmt::format(
                     "$names=@({}); $set='{}'; $found=0; foreach($n in $names){{ "
                     "$p=Get-Process -Name $n -ErrorAction SilentlyContinue; if($p){{ "
                     "$p | ForEach-Object {{ $_.PriorityClass=$set }}; $found += $p.Count }} }}; Write-Output $found",
                     join(literals, ","), class_name)));
    if (!answer) return std::nullopt;

    const std::string count = is_digits(answer->out) ? LooseInteger::parse(answer->out).text() : "0";
    if (count == "0") return fmt::format("未偵測到 {}，優先級提升已跳過。", join(names, ", "));
    return fmt::format("已將 {} 優先級設為 {}（{} 個進程）。", join(names, ", "), class_name, count);
}

std::optional<std::string> boost_with_wmic(Machine& machine, const ProcessNames& names, std::string_view priority) {
    std::vector<std::string> conditions;
    for (const std::string& name : names) {
        conditions.push_back("name=" + wmi_literal(name + ".exe"));
    }
    const std::string code(priority_class_named(priority).wmic_code);
    if (!run_if_installed(machine,
                          {"wmic", "process", "where", join(conditions, " or "), "call", "setpriority", code})) {
        return std::nullopt;
    }
    return fmt::format("已嘗試以 WMIC 將 {} 優先級設為 {}。如無進程則自動跳過。", join(names, ", "), priority);
}

/// Only words of digits are taken, since they go into the next script as they stand.
std::vector<std::string> running_process_ids(Machine& machine, std::string_view process_name) {
    const std::string script = fmt::format("(Get-Process -Name {} -ErrorAction SilentlyContinue).Id",
                                           powershell_literal(replace_all(process_name, ".exe", "")));
    const std::string out = run_stripped(machine, powershell(script)).out;
    constexpr std::string_view spaces = " \t\n\v\f\r";
    std::vector<std::string> ids;
    for (std::size_t start = out.find_first_not_of(spaces); start != std::string::npos;
         start = out.find_first_not_of(spaces, start)) {
        const std::size_t end = std::min(out.find_first_of(spaces, start), out.size());
        const std::string_view word = std::string_view(out).substr(start, end - start);
        if (is_digits(word)) ids.emplace_back(word);
        start = end;
    }
    return ids;
}

/// A mask covers one processor group, which holds at most 64 processors.
std::uint64_t processor_mask(std::uint32_t processor_count, bool upper_half) {
    if (processor_count == 0) throw std::runtime_error("the number of processors is not available");
    constexpr std::uint32_t group_size = 64;
    const std::uint32_t count = std::min(processor_count, group_size);
    const std::uint64_t all = ~std::uint64_t{0} >> (group_size - count);
    return upper_half ? all & (all << (count / 2)) : all;
}

}  // namespace

ResultPair boost_process_priority_if_running(Machine& machine, std::string_view process_name,
                                             std::string_view priority) {
    return skippable("提升進程優先級已跳過：", [&]() -> std::string {
        const ProcessNames names = names_to_boost(process_name);
        if (auto text = boost_with_powershell(machine, names, priority)) return *text;
        if (auto text = boost_with_wmic(machine, names, priority)) return *text;
        return "系統無 PowerShell/WMIC 或受限制，已跳過進程優先級提升。";
    });
}

ResultPair set_process_affinity(Machine& machine, std::string_view process_name,
                                std::optional<std::string_view> affinity_type) {
    return guarded("設定進程 CPU 親和性失敗: ", [&] {
        const std::vector<std::string> ids = running_process_ids(machine, process_name);
        if (ids.empty()) return fmt::format("未找到進程 {}，跳過 CPU 綁定。", process_name);

        const std::uint64_t mask = processor_mask(machine.system.processor_count(), affinity_type == "high_perf_core");
        // The property is a signed IntPtr, to which PowerShell converts no number of 2^63 or more.
        const auto signed_mask = std::bit_cast<std::int64_t>(mask);
        for (const std::string& id : ids) {
            machine.commands.run(
                powershell(fmt::format("$(Get-Process -Id {}).ProcessorAffinity={}", id, signed_mask)));
        }
        return fmt::format("已嘗試將 {} 綁定到 CPU (Mask: {:#x})。", process_name, mask);
    });
}

}  // namespace kestrova
