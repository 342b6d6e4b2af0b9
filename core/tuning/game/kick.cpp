#include "core/tuning/game/kick.h"

#include <fmt/format.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/foundation/scripting.h"
#include "core/tuning/adapter/cmdlets.h"
#include "core/tuning/adapter/identity.h"
#include "core/tuning/game/step_log.h"
#include "platform/strings.h"

namespace kestrova {
namespace {

constexpr std::string_view blocked_directions[] = {"Outbound", "Inbound"};

constexpr std::string_view close_connections_script =
    R"($cmdlet = Get-Command -Name Close-NetTCPConnection -ErrorAction SilentlyContinue
$closed = 0
if ($cmdlet) {
    foreach ($name in @('javaw', 'java', 'Minecraft.Windows')) {
        foreach ($process in @(Get-Process -Name $name -ErrorAction SilentlyContinue)) {
            $open = @(Get-NetTCPConnection -State Established -OwningProcess $process.Id -ErrorAction SilentlyContinue)
            if ($open.Count -gt 0) {
                $open | Close-NetTCPConnection -Confirm:$false -ErrorAction SilentlyContinue
                $closed += $open.Count
            }
        }
    }
    Write-Output ('closed=' + $closed)
} else {
    Write-Output 'nocmdlet'
})";

std::string adapter_switch_script(std::string_view alias, bool enable) {
    return adapter_cmdlet(enable ? "Enable-NetAdapter" : "Disable-NetAdapter", alias, "-Confirm:$false");
}

std::string netsh_switch_script(std::string_view alias, bool enable) {
    return fmt::format("& netsh interface set interface name={} admin={}", powershell_double_quoted(alias),
                       enable ? "enable" : "disable");
}

std::string remove_rule_script(const std::string& rule) {
    return fmt::format("Remove-NetFirewallRule -DisplayName {} -ErrorAction SilentlyContinue",
                       powershell_literal(rule));
}

/// Throws for more milliseconds than Windows can wait at once.
std::chrono::seconds down_time(const LooseInteger& seconds) {
    constexpr std::int64_t longest = std::numeric_limits<std::uint32_t>::max() / 1000;
    const std::int64_t wanted = seconds.clamp(1, longest + 1);
    if (wanted > longest) throw std::out_of_range("the wait is too long");
    return std::chrono::seconds(wanted);
}

/// The steps of one kick, their log, and what they have left to undo.
class Kick {
public:
    Kick(Machine& machine, std::string_view alias) : machine_(machine), alias_(alias) {}

    std::string run(const LooseInteger& seconds, bool aggressive) {
        // What the adapter step would refuse is refused before the game is blocked and its connections are closed.
        const bool toggles = aggressive && !alias_.empty();
        const std::chrono::seconds duration = toggles ? down_time(seconds) : std::chrono::seconds::zero();
        if (toggles) without_nul(alias_);

        const std::string path = game_path();
        if (!path.empty()) block(path);
        close_connections();
        const bool toggled = toggles && toggle_adapter(duration);
        if (!path.empty()) unblock();
        if (aggressive) log_.push_back(fmt::format("[result] aggressive toggle={}", flag_text(toggled)));
        return join(log_, "\n");
    }

    /// Undoes what an error has left behind. Each command is tried, whatever became of the others.
    void recover() {
        // The fallback does without PowerShell, which may be the very thing that failed.
        if (adapter_may_be_down_ && try_run(machine_, powershell(adapter_switch_script(alias_, true))).status != 0) {
            try_run(machine_, adapter_switch_command(alias_, true));
        }
        for (const std::string& rule : rules_) {
            try_run(machine_, powershell(remove_rule_script(rule)));
        }
    }

private:
    /// Output that does not decode is an error: a path read from it could not be trusted.
    StrippedResult run_ps(std::string script) {
        const CommandResult result = machine_.commands.run(powershell(std::move(script)));
        if (!result.out.decoded || !result.err.decoded) throw std::runtime_error("PowerShell 的輸出無法解碼。");
        return {result.status, strip(result.out.text()), strip(result.err.text())};
    }

    StrippedResult run_logged(std::string_view step, std::string script) {
        StrippedResult result = run_ps(std::move(script));
        log_.push_back(step_log_line(fmt::format("[{}]", step), result));
        return result;
    }

    /// Empty when the game does not run.
    std::string game_path() {
        for (const char* name : {"javaw", "java"}) {
            const StrippedResult found = run_ps(fmt::format(
                "(Get-Process -Name {} -ErrorAction SilentlyContinue | Select-Object -First 1 -ExpandProperty Path)",
                name));
            if (found.status == 0 && !found.out.empty()) return found.out;
        }
        return {};
    }

    void block(const std::string& path) {
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const auto rule = [&](std::string_view direction) {
            return fmt::format("MC_TEMP_BLOCK_{}_{}", now.time_since_epoch().count(), direction);
        };
        // Noted beforehand: a command that ends in an error may have made its rule all the same.
        for (const std::string_view direction : blocked_directions) {
            rules_.push_back(rule(direction));
        }
        for (const std::string_view direction : blocked_directions) {
            run_logged(fmt::format("fw add {}", direction),
                       fmt::format("New-NetFirewallRule -DisplayName {} -Direction {} -Action Block -Program {} "
                                   "-Profile Any -ErrorAction SilentlyContinue",
                                   powershell_literal(rule(direction)), direction, powershell_literal(path)));
        }
    }

    void unblock() {
        for (const std::string& rule : rules_) {
            run_ps(remove_rule_script(rule));
        }
        log_.emplace_back("[fw del] done");
    }

    void close_connections() {
        if (lower(run_logged("close tcp", std::string(close_connections_script)).out) == "nocmdlet") {
            log_.emplace_back("[close tcp] Close-NetTCPConnection 不可用，改走斷網卡");
        }
    }

    enum class Switched { not_at_all, by_cmdlet, by_netsh };

    Switched switch_adapter(bool enable) {
        const std::string_view way = enable ? "up" : "down";
        if (run_logged(fmt::format("if {} {}", way, alias_), adapter_switch_script(alias_, enable)).status == 0) {
            return Switched::by_cmdlet;
        }
        if (run_logged(fmt::format("if {} (netsh) {}", way, alias_), netsh_switch_script(alias_, enable)).status == 0) {
            return Switched::by_netsh;
        }
        return Switched::not_at_all;
    }

    /// Whether the log counts the adapter as toggled.
    bool toggle_adapter(std::chrono::seconds duration) {
        adapter_may_be_down_ = true;
        const Switched down = switch_adapter(false);
        machine_.system.wait(duration);
        const Switched up = switch_adapter(true);
        adapter_may_be_down_ = up == Switched::not_at_all;
        return down != Switched::not_at_all || up == Switched::by_netsh;
    }

    Machine& machine_;
    std::string_view alias_;
    std::vector<std::string> log_;
    std::vector<std::string> rules_;
    bool adapter_may_be_down_ = false;
};

}  // namespace

ResultPair kick_minecraft_sessions(Machine& machine, const LooseInteger& seconds, std::string_view interface_alias,
                                   bool aggressive) {
    Kick kick(machine, interface_alias);
    const ResultPair result = guarded("強制斷線失敗：", [&] { return kick.run(seconds, aggressive); });
    if (!result.success) kick.recover();
    return result;
}

}  // namespace kestrova
