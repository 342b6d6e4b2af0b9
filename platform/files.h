#pragma once

// Files on the real disk, named by UTF-8 texts. Failures throw.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/patience.h"

namespace kestrova {

/// Throws std::invalid_argument for a NUL, at which the system would cut the path short.
std::filesystem::path to_path(std::string_view text);
std::string to_text(const std::filesystem::path& path);

/// Puts one separator between the two, unless `folder` is empty or ends in one. An absolute `name` starts anew.
std::string join_path(std::string_view folder, std::string_view name);

/// The path without its last component; empty for a bare name.
std::string parent_folder(std::string_view path);

/// Whether anything of that name exists. Never throws.
bool path_exists(std::string_view path);

/// Whether both exist and are one file or folder, however they are spelled.
bool is_same_file(std::string_view one, std::string_view other);

std::string read_file(const std::filesystem::path& path);

/// Writes the bytes as they are, in place of any file of that name.
void write_file(const std::filesystem::path& path, std::string_view bytes);

/// Writes a sibling and renames it over the file, so that a failure leaves an earlier file whole. A refused creation of
/// the sibling, as by a scanner, and a refused rename, as while another process reads the file, are tried again for
/// `held_file_patience`. Siblings that killed processes left beside the file are removed.
void replace_contents(System& system, const std::string& file, std::string_view bytes);

/// As `replace_contents`, and `may_replace` is asked before each try of the rename, whatever else it does on the way:
/// when it answers false, nothing is replaced, and the call gives false.
bool replace_contents_while(System& system, const std::string& file, std::string_view bytes,
                            const std::function<bool()>& may_replace);

/// Removes the siblings of `file` that a killed process left: regular files of the shape that `replace_contents` names
/// its own, whose writer no longer runs, or runs no more than a process of its id that started later. One that cannot
/// be removed stays for the next time; never throws.
void remove_abandoned_siblings(System& system, const std::string& file);

/// Writes the bytes under the first of `name(1)` to `name(count)` that nothing has taken, and gives that name. A name
/// that is in the way, or that refuses the file, is passed over; when all are, the last failure passes through. The
/// bytes go first into a sibling of `name(1)`, written as `replace_contents` writes its own.
std::string place_contents(System& system, const std::function<std::string(int)>& name, int count,
                           std::string_view bytes);

}  // namespace kestrova
