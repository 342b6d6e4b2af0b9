#include "platform/windows/environment.h"

#include "platform/windows/buffers.h"
#include "platform/windows/handles.h"
#include "platform/windows/text.h"

namespace kestrova::windows {
namespace {

/// The order in which Windows keeps variables, blind to case.
struct VariableOrder {
    bool operator()(const std::wstring& left, const std::wstring& right) const {
        return CompareStringOrdinal(left.c_str(), -1, right.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    }
};

}  // namespace

std::optional<std::string> Environment::get(const std::string& name) {
    const std::wstring wide_name = widen_whole(name);
    // Even an empty variable needs room for its NUL.
    if (GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0) == 0) return std::nullopt;
    return narrow(fetch_text(
        [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wide_name.c_str(), buffer, size); }));
}

void Environment::unset(const std::string& name) {
    const std::wstring wide_name = widen_whole(name);
    check(SetEnvironmentVariableW(wide_name.c_str(), nullptr) || GetLastError() == ERROR_ENVVAR_NOT_FOUND);
}

std::wstring environment_block(const Variables& changes) {
    std::map<std::wstring, std::wstring, VariableOrder> entries;
    const Owner<wchar_t*, FreeEnvironmentStringsW> inherited(check(GetEnvironmentStringsW()));
    for (const wchar_t* next = inherited.get(); *next != L'\0';) {
        const std::wstring entry = next;
        // The names of the drives' working folders begin with an equals sign.
        entries[entry.substr(0, entry.find(L'=', 1))] = entry;
        next += entry.size() + 1;
    }
    for (const auto& [name, value] : changes) {
        entries[widen(name)] = widen_whole(name + '=' + value);
    }
    std::wstring block;
    for (const auto& [name, entry] : entries) {
        block += entry + L'\0';
    }
    return block + L'\0';
}

}  // namespace kestrova::windows
