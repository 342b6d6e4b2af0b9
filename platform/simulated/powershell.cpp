// No interpreter: a script is checked for closed quotes and known cmdlets, and answered by the cmdlets that it names.
// The game is never running.

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/simulated/models.h"
#include "platform/strings.h"

namespace kestrova::simulated {
namespace {

// Compared exactly, case included. A script that uses another cmdlet fails in run_powershell until
// the cmdlet is listed here.
constexpr auto known_cmdlets = std::to_array<std::string_view>({
    "Close-NetTCPConnection",
    "Disable-NetAdapter",
    "Disable-NetAdapterPowerManagement",
    "Disable-NetAdapterRsc",
    "Disable-NetAdapterRss",
    "Enable-NetAdapter",
    "Enable-NetAdapterPowerManagement",
    "Enable-NetAdapterRsc",
    "Enable-NetAdapterRss",
    "ForEach-Object",
    "Get-Command",
    "Get-NetAdapter",
    "Get-NetIPInterface",
    "Get-NetQosPolicy",
    "Get-NetTCPConnection",
    "Get-Process",
    "New-NetFirewallRule",
    "New-NetQosPolicy",
    "New-Object",
    "Out-Null",
    "Remove-NetFirewallRule",
    "Remove-NetQosPolicy",
    "Select-Object",
    "Set-NetAdapterAdvancedProperty",
    "Start-Sleep",
    "Stop-Process",
    "Where-Object",
    "Write-Output",
});

// A script reduced to what the answers depend on. Keeping quoted text apart means that an alias
// such as 'Wi-Fi' is not mistaken for an unknown cmdlet.
struct Script {
    /// The words outside quotes.
    Words words;
    /// The contents of the quoted strings.
    Words strings;

    // Matches whole words, so a script with Get-NetAdapterRss does not name Get-NetAdapter.
    bool names(std::string_view word) const { return std::ranges::count(words, word) > 0; }
    std::string first_string() const { return strings.empty() ? std::string() : strings.front(); }
};

/// Takes a string off the text, which begins behind its opening quote. Nothing when it is not closed.
std::optional<std::string> take_string(std::string_view& text, char quote) {
    std::string content;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool has_next = at + 1 < text.size();
        // A backtick in double quotes, or a doubled quote, makes the next character plain content:
        // it''s' gives "it's". The character is taken literally, so a backtick followed by n gives
        // the letter n, not a line break.
        if (has_next && ((quote == '"' && text[at] == '`') || (text[at] == quote && text[at + 1] == quote))) {
            ++at;
        } else if (text[at] == quote) {
            // Moves the caller's view past the closing quote; when there is none, the view is left
            // as it was.
            text.remove_prefix(at + 1);
            return content;
        }
        content += text[at];
    }
    return std::nullopt;
}

std::optional<Script> read_script(std::string_view text) {
    // Starts with one empty word so that back() is valid. The last word may stay empty, which does
    // no harm, as it contains no hyphen and equals no name that is looked for.
    Script script{.words = {""}};
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        // Any other character ends a word, so "$_.InterfaceGuid" yields the word "InterfaceGuid".
        // The cast is needed because isalnum is undefined for negative values.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            script.words.back() += c;
            continue;
        }
        if (!script.words.back().empty()) script.words.emplace_back();
        if (c == '\'' || c == '"') {
            const std::optional<std::string> content = take_string(text, c);
            if (!content) return std::nullopt;
            script.strings.push_back(*content);
        }
    }
    return script;
}

bool is_unknown_cmdlet(const std::string& word) {
    // A hyphen inside a word marks a cmdlet, while one at the front marks a parameter such as
    // -Name.
    return contains(word, "-") && !word.starts_with('-') && std::ranges::count(known_cmdlets, word) == 0;
}

ToolReply answer_for_adapter(Adapter& adapter, const Script& script) {
    // The queries return first, so a script that names one of them changes nothing, even if it
    // also enables or disables the adapter.
    if (script.names("Get-NetIPInterface")) return {0, adapter.dhcp ? "Enabled\n" : "Disabled\n"};
    if (script.names("Get-NetAdapter")) {
        return {0, !adapter.enabled ? "Disabled\n" : adapter.connected() ? "Up\n" : "Disconnected\n"};
    }
    if (script.names("Disable-NetAdapter")) adapter.enabled = false;
    // Comes after disabling, so a script that does both, as a restart does, leaves the adapter
    // enabled.
    if (script.names("Enable-NetAdapter")) adapter.enabled = true;
    return {};
}

ToolReply answer(Network& network, const Script& script) {
    // The order of these branches matters, because a script may name words of several and the
    // first match answers.
    if (script.names("netsh")) {
        const char* state = script.names("disable") ? "admin=disable" : "admin=enable";
        return run_netsh(network, {"interface", "set", "interface", script.first_string(), state});
    }
    // Here the first string holds a GUID. The adapter branch below would take it for a connection
    // name and fail if the script also named Get-NetAdapter.
    if (script.names("InterfaceGuid")) {
        const Adapter* adapter = adapter_mentioned_in(network, script.first_string());
        return {0, adapter ? adapter->alias + '\n' : ""};
    }
    // Also covers longer names such as Disable-NetAdapterRss, which change nothing but still fail
    // when the adapter is missing. Get-NetIPInterface lacks this part and is tested by name.
    const auto acts_on_adapter = [](const auto& word) { return contains(word, "-NetAdapter"); };
    if (script.names("Get-NetIPInterface") || std::ranges::any_of(script.words, acts_on_adapter)) {
        Adapter* adapter = find_adapter(network, script.first_string());
        return adapter ? answer_for_adapter(*adapter, script) : ToolReply{1};
    }
    if (script.names("Close-NetTCPConnection")) return {0, "nocmdlet\n"};
    if (script.names("PriorityClass")) return {0, "0\n"};
    return {};
}

}  // namespace

ToolReply run_powershell(Network& network, const Words& arguments) {
    if (arguments.size() != 3 || arguments[0] != "-NoProfile" || arguments[1] != "-Command") {
        return {1, "", "Expected -NoProfile -Command and one script.\n"};
    }
    const std::optional<Script> script = read_script(arguments[2]);
    if (!script) return {1, "", "The string is missing the terminator.\n"};
    // Only the first unknown cmdlet is reported. Both checks come before answer(), so a rejected
    // script leaves the network unchanged.
    if (const auto unknown = std::ranges::find_if(script->words, is_unknown_cmdlet); unknown != script->words.end()) {
        return {1, "", "The term '" + *unknown + "' is not recognized as the name of a cmdlet.\n"};
    }
    return answer(network, *script);
}

}  // namespace kestrova::simulated
