#pragma once

// Files on the real disk, named by UTF-8 texts. Failures throw, unless a function says otherwise.

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/patience.h"

namespace kestrova {

/// Puts one separator between the two, unless `folder` is empty or ends in one. An absolute `name` starts anew.
std::string join_path(std::string_view folder, std::string_view name);

/// The path without its last component; empty for a bare name.
std::string parent_folder(std::string_view path);

/// The last component; empty for a path that ends in a separator, or is a root alone.
std::string file_name(std::string_view path);

/// Whether the path starts from a root of its own: a drive's or a share's root folder on Windows, not the working
/// folder's drive. Never throws.
bool is_absolute_path(std::string_view path);

/// Whether anything of that name exists. Never throws.
bool path_exists(std::string_view path);

/// Whether both exist and are one file or folder, however they are spelled.
bool is_same_file(std::string_view one, std::string_view other);

/// Whether the name leads to a regular file, or to a folder, through any link. False for what cannot be looked at;
/// never throws.
bool is_file(std::string_view path);
bool is_folder(std::string_view path);
/// Whether the name itself is a regular file: neither a link nor a folder. Never throws.
bool is_plain_file(std::string_view path);
/// Whether the folder holds nothing. False for what is no folder or cannot be listed; never throws.
bool is_empty_folder(std::string_view folder);

/// The names in a folder, without "." and "..", in the system's order. A failure to list it sets `error` and gives the
/// names found before it; never throws.
std::vector<std::string> folder_names(std::string_view folder, std::error_code& error);

/// Makes the folder and those above it that are missing. One that is there already is no error; anything else in
/// the way, or a refusal, throws std::system_error.
void create_folders(std::string_view folder);

/// Removes a file, a link or an empty folder, and answers whether it was there. A missing one is no error; a failure
/// sets `error` with the system's code. Never throws.
bool remove_path(std::string_view path, std::error_code& error);

/// The path from the root, resolved against the working folder, without looking at the disk.
std::string absolute_path(std::string_view path);
std::string working_folder();

/// Gives `target` the time at which `source` was last written, and then its read-only flag.
void copy_write_time_and_permissions(std::string_view source, std::string_view target);

std::string read_file(std::string_view path);

/// Writes the bytes as they are, in place of any file of that name.
void write_file(std::string_view path, std::string_view bytes);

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
