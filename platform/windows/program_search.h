#pragma once

#include <string>
#include <string_view>

namespace kestrova::windows {

/// The file of the program that this process runs.
std::string own_executable();

std::string system_folder();

/// The file that a program's name stands for; a path stands for itself. A bare name is looked up in Windows' own
/// folders and then on PATH, but never in our own folder or the working folder: this process is elevated, and anyone
/// may have left a file there. Throws an error of the kind `missing`.
std::string find_program(std::string_view name);

}  // namespace kestrova::windows
