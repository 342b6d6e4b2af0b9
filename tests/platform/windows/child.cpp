// The child process that the tests of the command runner start. Its first argument names what it does.

#include <windows.h>

#include <fstream>
#include <iostream>

#include <fcntl.h>
#include <io.h>

#include "platform/commands.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/strings.h"
#include "platform/windows/environment.h"
#include "platform/windows/pc.h"
#include "platform/windows/program_search.h"
#include "platform/windows/text.h"

using namespace kestrova;

namespace {

void flood() {
    for (int block = 0; block < 16; ++block) {
        std::cerr << std::string(64 * 1024, 'e') << std::flush;
        std::cout << std::string(64 * 1024, 'o') << std::flush;
    }
}

/// Leaves the working folder and the named variables in a file, which appears whole.
void report(const std::string& file, const Words& names) {
    Words lines{to_text(std::filesystem::current_path())};
    for (const std::string& name : names) {
        lines.push_back(windows::Environment().get(name).value_or("unset"));
    }
    write_file(file + ".part", join(lines, "\n"));
    std::filesystem::rename(to_path(file + ".part"), to_path(file));
}

/// Never ends, and all the while has the file open, so that it cannot be removed.
void hang(const std::string& file) {
    CreateFileW(windows::widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    Sleep(INFINITE);
}

/// Saves the file again and again, as the program does, until it is killed.
[[noreturn]] void save(const std::string& file) {
    windows::Pc pc;
    while (true) {
        try {
            replace_contents(pc.system, file, "child");
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const std::wstring action = arguments[1];
    Words rest;
    for (int index = 2; index < count; ++index) {
        rest.push_back(windows::narrow(arguments[index]));
    }

    if (action == L"echo") std::cout << join(rest, "\x1F");
    if (action == L"where") std::cout << windows::own_executable();
    if (action == L"flood") flood();
    if (action == L"hang") hang(rest.at(0));
    if (action == L"save") save(rest.at(0));
    if (action == L"report") report(rest.at(0), {rest.begin() + 1, rest.end()});
    if (action == L"append") {
        std::ofstream(to_path(rest.at(0)), std::ios::binary | std::ios::app) << rest.at(1);
    }
    if (action == L"signal") SetEvent(reinterpret_cast<HANDLE>(std::stoull(rest.at(0))));
    // "Café €" as code page 1252 has it; code page 437 reads "CafΘ Ç".
    if (action == L"western") std::cout << "Caf\xE9 \x80\r\n";
    if (action == L"big5") {
        std::cout << "\xB9\x77\xB3\x5D\xB9\x68\xB9\x44\r\nb\rc\n";
        std::cerr << "\xB9\x77\xB9 TTL=64\xB9";
        return -1;
    }
    return 0;
}
