// The eyes of the tests inside Windows. It answers in JSON:
//   remote windows            every visible window, with its visible controls
//   remote programs           the file name of every running process
//   remote key KEY            the key's subkeys, or null when it is missing
//   remote value KEY NAME     a value, or null
//   remote set-text ID TEXT   gives an edit control a new text
//   remote close ID           asks a window to close, as its close button does

#include <windows.h>

#include <tlhelp32.h>

#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/simulated/registry.h"
#include "platform/windows/command_line.h"
#include "platform/windows/handles.h"
#include "platform/windows/registry.h"
#include "platform/windows/text.h"

using namespace kestrova;
using nlohmann::json;

namespace {

/// A window that does not answer in time gives zero.
DWORD_PTR ask(HWND window, UINT message, WPARAM first = 0, const void* second = nullptr) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, message, first, reinterpret_cast<LPARAM>(second), SMTO_NORMAL, 30000, &answer);
    return answer;
}

json describe(HWND window) {
    std::wstring text(ask(window, WM_GETTEXTLENGTH) + 1, L'\0');
    ask(window, WM_GETTEXT, text.size(), text.data());
    wchar_t kind[256] = {};
    GetClassNameW(window, kind, 256);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return {{"id", reinterpret_cast<std::uintptr_t>(window)},
            {"kind", windows::narrow(kind)},
            {"text", windows::narrow(text.c_str())},
            {"enabled", IsWindowEnabled(window) != FALSE},
            {"checked", lstrcmpiW(kind, L"Button") == 0 && ask(window, BM_GETCHECK) == BST_CHECKED},
            {"bounds", {bounds.left, bounds.top, bounds.right, bounds.bottom}}};
}

BOOL CALLBACK add_if_visible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<json*>(list)->push_back(describe(window));
    return TRUE;
}

HWND window_with_id(std::uintptr_t id) {
    return reinterpret_cast<HWND>(id);
}

json visible_windows() {
    json all = json::array();
    EnumWindows(add_if_visible, reinterpret_cast<LPARAM>(&all));
    for (json& window : all) {
        json& controls = window["controls"] = json::array();
        EnumChildWindows(window_with_id(window["id"]), add_if_visible, reinterpret_cast<LPARAM>(&controls));
    }
    return all;
}

json running_programs() {
    const windows::KernelHandle snapshot = windows::own(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    json names = json::array();
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (BOOL found = Process32FirstW(snapshot.get(), &entry); found; found = Process32NextW(snapshot.get(), &entry)) {
        names.push_back(windows::narrow(entry.szExeFile));
    }
    return names;
}

json read_registry(const Words& words) {
    windows::Registry registry;
    const auto key = open_if_present(registry, simulated::parse_key(words.at(1)), Access::read);
    if (!key) return nullptr;
    if (words[0] == "key") return key->subkeys();
    if (const auto number = key->number(words.at(2))) return *number;
    if (const auto text = key->text(words.at(2))) return *text;
    return nullptr;
}

json answer(const Words& words) {
    if (words.at(0) == "windows") return visible_windows();
    if (words[0] == "programs") return running_programs();
    if (words[0] == "key" || words[0] == "value") return read_registry(words);
    const HWND window = window_with_id(std::stoull(words.at(1)));
    if (words[0] == "set-text") return ask(window, WM_SETTEXT, 0, windows::widen(words.at(2)).c_str()) != 0;
    if (words[0] == "close") return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
    throw std::invalid_argument("unknown request: " + words[0]);
}

}  // namespace

int main() {
    std::cout << answer(windows::own_arguments());
}
