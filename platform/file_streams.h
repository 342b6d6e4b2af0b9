#pragma once

// How each build opens a file, by its UTF-8 name, as one of C's streams: the program's only reads and writes of whole
// files, which need no locale.

#include <cstdio>
#include <string_view>

namespace kestrova {

/// `mode` is "rb" or "wb". Null with `errno` set when the system refuses; throws std::invalid_argument for a NUL.
std::FILE* open_stream(std::string_view path, const char* mode);

}  // namespace kestrova
